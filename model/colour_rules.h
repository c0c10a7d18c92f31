// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fixed arithmetic behind every displayed value. Channels are whole numbers 0 to 255.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls.h"

namespace tintar {

inline constexpr int kChannelMax = 255;
inline constexpr platform::PackedColor kPackedMax = 0xFFFFFF;

// red + 256 * green + 65536 * blue.
constexpr platform::PackedColor Pack(int red, int green, int blue) {
  return red + 256 * green + 65536 * blue;
}

// Nearest of the six web-safe levels 0, 51, ..., 255; ties cannot occur.
int SnapWebSafe(int channel);

struct SliderSteps {
  int page;
  int arrow;
};
constexpr SliderSteps StepsFor(bool snapping) {
  return snapping ? SliderSteps{51, 51} : SliderSteps{8, 1};
}

// Upper-case hex digits without leading zeros ("0", "A", "FF").
std::string HexDigits(int value);
// Always two characters ("00", "0A", "FF").
std::string ChannelHex(int channel);
std::string DecimalText(std::int64_t value);

// Two characters that are both hex digits, either case; otherwise nothing.
std::optional<int> ParseHexPair(char high, char low);
// 1 to 10 ASCII digits whose value is a packed colour; no sign, space or exponent.
std::optional<platform::PackedColor> ParsePackedDecimal(std::string_view text);

}  // namespace tintar
