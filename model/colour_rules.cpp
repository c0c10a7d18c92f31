// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/colour_rules.h"

#include <cmath>

namespace tintar {

// Adding 25, half of 51 rounded down, turns the floor into rounding to nearest: 25 gives 0, 26
// gives 51, 128 gives 153. Multiples of 51 map to themselves, so snapping twice is harmless.
int SnapWebSafe(int channel) {
  // The nearest multiple of 51, by the rule as it is stated: floor((channel + 25) / 51).
  return static_cast<std::int16_t>(std::floor((channel + 25) / 51.0) * 51);
}

std::string HexDigits(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The loop below would leave zero as an empty string.
  if (value == 0) {
    return "0";
  }
  std::string out;
  // Digits come out lowest first, hence the insertion at the front: 26 yields "A", then "1A".
  for (auto v = static_cast<unsigned>(value); v != 0; v /= 16) {
    out.insert(out.begin(), kDigits[v % 16]);
  }
  return out;
}

std::string ChannelHex(int channel) {
  std::string digits = HexDigits(channel);
  // Pads a single digit only; a value above 255 would come out longer than two characters.
  return digits.size() == 1 ? "0" + digits : digits;
}

std::string DecimalText(std::int64_t value) {
  return std::to_string(value);
}

static std::optional<int> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return std::nullopt;
}

std::optional<int> ParseHexPair(char high, char low) {
  auto h = HexDigitValue(high);
  auto l = HexDigitValue(low);
  if (!h || !l) {
    return std::nullopt;
  }
  return *h * 16 + *l;
}

std::optional<platform::PackedColor> ParsePackedDecimal(std::string_view text) {
  // Ten digits at most also keep the 64-bit sum below from overflowing. Leading zeros count
  // towards the ten.
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  // 16777215 passes, 16777216 does not.
  if (value > kPackedMax) {
    return std::nullopt;
  }
  return static_cast<platform::PackedColor>(value);
}

}  // namespace tintar
