// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "model/form.h"

namespace tintar {

// Brings steps, snapping, the target colour and every text into line with the sliders and
// check marks. Safe to re-enter from the change notification that its own snapping raises.
void RefreshColor(Form& form);

// The value as the last refresh left it for the display mode, as the title shows it, as
// Kopieren copies it and as a screen reader is told it: "FF8000" or "33023".
std::string ShownValue(const Form& form);

}  // namespace tintar
