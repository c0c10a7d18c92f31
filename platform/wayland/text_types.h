// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace platform::wayland {

// The types a paste asks for, in this order.
inline constexpr const char* kUtf8Text = "text/plain;charset=utf-8";
inline constexpr const char* kPlainText = "text/plain";

// The types a copy's text is offered as, by the program and by its holder alike: the MIME
// types, then the names that X clients ask for under XWayland. Each carries the same UTF-8.
inline constexpr std::array<const char*, 5> kOfferedTextTypes = {kUtf8Text, kPlainText,
                                                                 "UTF8_STRING", "STRING", "TEXT"};

}  // namespace platform::wayland
