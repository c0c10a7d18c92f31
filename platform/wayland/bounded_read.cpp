// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/bounded_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/deadline.h"

namespace platform::wayland {

ClipboardText ReadBounded(int fd, std::size_t maxBytes, Clock::time_point deadline) {
  std::string buffer(maxBytes + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      if (got > maxBytes) {
        return {{}, true};
      }
      continue;
    }
    if (n == 0) {
      buffer.resize(got);
      return {std::move(buffer), false};
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EAGAIN) {
      return {};
    }
    if (!WaitUntil(fd, POLLIN, deadline)) {
      return {};
    }
  }
}

}  // namespace platform::wayland
