// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/utf8.h"

namespace platform {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length: C0 AF decodes to 0x2F, below 0x80, so it is
    // refused as overlong.
    char32_t min = 0;
    if (lead < 0x80) {
      length = 1, cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, min = 0x10000;
    }
    // Length is still 0 when the lead is a continuation byte or F8 to FF. Checking the end here
    // keeps the loop inside the text.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacementChar);
    // E2 82 41 fails at 41 and yields U+FFFD twice, then 'A'.
    i += valid ? length : 1;
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: each code point took at least one byte and gives one.
  out.reserve(utf8.size());
  for (const char32_t cp : DecodeUtf8(utf8)) {
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
  }
  return out;
}

}  // namespace platform
