// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/form.h"

namespace tintar {

// Brings steps, snapping, the target colour and every text into line with the sliders and
// check marks. Safe to re-enter from the change notification that its own snapping raises.
void RefreshColor(Form& form);

}  // namespace tintar
