// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one UTF-8 decoder of the program, shared by the clipboard routines and the X11
// holder. Standard types only.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Code points of UTF-8 text. A byte that starts no valid sequence (stray continuation,
// overlong form, surrogate, beyond U+10FFFF, cut short) becomes one U+FFFD and decoding
// goes on with the next byte, so malformed text still has a length and no valid character
// after it is lost.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// UTF-8 as Latin-1, for the STRING target: a character beyond U+00FF, and each byte of a
// malformed sequence, becomes '?'.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace platform
