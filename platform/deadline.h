// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Waiting for a descriptor with one deadline for a whole exchange, as every clipboard read
// and holder handshake does.

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <climits>

namespace platform {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, rounded up so that a wait never ends before it; 0 once
// it has passed.
inline int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// Waits until `fd` has one of `events` or the deadline passes; a signal does not end the
// wait early. False once the deadline has passed or poll fails.
inline bool WaitUntil(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      return false;
    }
    pollfd wait{fd, events, 0};
    const int ready = poll(&wait, 1, left);
    if (ready > 0) {
      return true;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
}

}  // namespace platform
