// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/window_size.h"

#include <cmath>

namespace tintar {

// Width and height are grown separately, each rounded to whole pixels on its own.
void PinSize(Form& form, double scale) {
  if (form.window->state() == platform::WindowState::Normal) {
    form.window->setClientSize(GrownTwips(kClientWidthTwips, scale),
                               GrownTwips(kClientHeightTwips, scale));
  }
}

int GrownTwips(int twips, double scale) {
  constexpr int kTwipsPerPixel = 15;
  // Rounds while in pixels: 6255 at 1.1 is 458.7, so 459 pixels or 6885 twips.
  return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel)) * kTwipsPerPixel;
}

}  // namespace tintar
