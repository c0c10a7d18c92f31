// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The menu's own commands: each sets its check marks, then refreshes.

#include "model/form.h"

namespace tintar {

void ToggleForeColor(Form& form);
// Dezimal and Hexadezimal behave as a pair of radio entries.
void ChooseDecimal(Form& form);
void ChooseHex(Form& form);
void ToggleSnapping(Form& form);

}  // namespace tintar
