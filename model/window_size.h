// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window keeps one size: the client area below the menu bar, in twips.

#include "model/form.h"

namespace tintar {

inline constexpr int kClientWidthTwips = 6255;
inline constexpr int kClientHeightTwips = 3210;

// Asks for the pinned size again, unless the window is minimized or maximized. `scale` is
// how much the window grows with a font larger than the one the layout was made for.
void PinSize(Form& form, double scale = 1.0);

// A length of the layout grown by `scale`, in whole pixels of 15 twips.
int GrownTwips(int twips, double scale);

}  // namespace tintar
