// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's icon: 32 x 32 pixels of vertical stripes in the 16 standard colours, every
// row the same. The window's icon and the installed icon files are both drawn from this.

#include <array>
#include <cstdint>

namespace tintar::icon {

inline constexpr int kSize = 32;
inline constexpr int kStripeWidth = 3;

// From the left; the columns after the last stripe are transparent.
inline constexpr std::array<std::uint32_t, 10> kStripes = {
    0xFF0000,  // red
    0xFFFF00,  // yellow
    0x00FFFF,  // cyan
    0xFF00FF,  // magenta
    0x008000,  // dark green
    0x0000FF,  // blue
    0x000080,  // navy
    0x000000,  // black
    0xFFFFFF,  // white
    0xFFFF00,  // yellow
};

static_assert(kStripes.size() * kStripeWidth + 2 == kSize);

}  // namespace tintar::icon
