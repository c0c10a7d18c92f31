// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A Wayland paste arrives through a pipe that the source writes at its own pace, or never.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/deadline.h"

namespace platform::wayland {

using platform::Clock;

// Reads what fd (non-blocking) has now into `got`, never more than maxBytes + 1 bytes in
// all: one more than the limit tells "too long" without holding the rest. The text once
// the source has finished, has sent too much or the pipe fails; nothing while more may come.
std::optional<ClipboardText> ReadAvailable(int fd, std::size_t maxBytes, std::string& got);

// Reads fd to its end as ReadAvailable does, but never past deadline: a source that has not
// finished by then yields an empty text.
ClipboardText ReadBounded(int fd, std::size_t maxBytes, Clock::time_point deadline);

}  // namespace platform::wayland
