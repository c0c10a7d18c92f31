// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/window_size.h"

namespace tintar {

void PinSize(Form& form) {
  if (form.window->state() == platform::WindowState::Normal) {
    form.window->setClientSize(kClientWidthTwips, kClientHeightTwips);
  }
}

}  // namespace tintar
