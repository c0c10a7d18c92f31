// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every routine of the window works on: its controls, seen through the platform
// interfaces, and the two values the last refresh computed. The controls are the state; no
// routine keeps a copy of a position or a check mark.

#include <array>
#include <string>

#include "platform/controls.h"

namespace tintar {

struct Form {
  std::array<platform::Slider*, 3> HScroll1{};  // 0 red, 1 green, 2 blue
  std::array<platform::Label*, 3> Label2{};     // value texts beside the sliders
  platform::Label* Label3 = nullptr;            // summary line
  platform::Label* Label4 = nullptr;            // swatch
  platform::Label* Label5 = nullptr;            // sample text on the swatch
  platform::MenuEntry* mnu_Edit_ForeColor = nullptr;
  platform::MenuEntry* mnu_Mode_Dec = nullptr;
  platform::MenuEntry* mnu_Mode_Hex = nullptr;
  platform::MenuEntry* mnu_Mode_HTML = nullptr;
  platform::Window* window = nullptr;

  platform::PackedColor ColorValue = 0;
  std::string ColorHex;
};

}  // namespace tintar
