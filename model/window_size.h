// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window keeps one size: the client area below the menu bar, in twips.

#include "model/form.h"

namespace tintar {

inline constexpr int kClientWidthTwips = 6255;
inline constexpr int kClientHeightTwips = 3210;

// Asks for the pinned size again, unless the window is minimized or maximized.
void PinSize(Form& form);

}  // namespace tintar
