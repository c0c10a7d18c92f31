// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's icon images, drawn by make_icon when the program is built.

#include <cstdint>
#include <iterator>

#include "resources/icon_image.h"

namespace tintar::icon {

struct WindowIconImage {
  int pixels;                 // width and height
  const std::uint32_t* argb;  // premultiplied, row after row
};

extern const WindowIconImage kWindowIconImages[std::size(kWindowIconSizes)];

}  // namespace tintar::icon
