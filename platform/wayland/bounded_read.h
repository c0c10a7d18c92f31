// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A Wayland paste arrives through a pipe that the source writes at its own pace, or never.

#include <chrono>
#include <cstddef>

#include "platform/controls.h"
#include "platform/deadline.h"

namespace platform::wayland {

using platform::Clock;

// Reads fd (non-blocking) to its end, but never past deadline and never more than
// maxBytes + 1 bytes: one more than the limit tells "too long" without holding the rest.
// A source that has not finished by the deadline yields an empty text.
ClipboardText ReadBounded(int fd, std::size_t maxBytes, Clock::time_point deadline);

}  // namespace platform::wayland
