// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/bounded_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::wayland {

std::optional<ClipboardText> ReadAvailable(int fd, std::size_t maxBytes, std::string& got) {
  for (;;) {
    const std::size_t had = got.size();
    // On entry got holds at most maxBytes, so at least one byte of room is left and a read of 0
    // can only mean the end of the pipe.
    got.resize(maxBytes + 1);
    const ssize_t n = read(fd, got.data() + had, got.size() - had);
    got.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) {
      if (got.size() > maxBytes) {
        got.clear();
        return ClipboardText{{}, true};
      }
      continue;
    }
    if (n == 0) {
      return ClipboardText{std::move(got), false};
    }
    if (errno == EINTR) {
      continue;
    }
    // The partial text stays in got, so the next call must pass the same string.
    if (errno == EAGAIN) {
      return std::nullopt;
    }
    got.clear();
    return ClipboardText{};
  }
}

ClipboardText ReadBounded(int fd, std::size_t maxBytes, Clock::time_point deadline) {
  std::string got;
  for (;;) {
    // Reading before waiting takes text already in the pipe even when the deadline has passed.
    if (auto done = ReadAvailable(fd, maxBytes, got)) {
      return std::move(*done);
    }
    if (!WaitUntil(fd, POLLIN, deadline)) {
      return {};
    }
  }
}

}  // namespace platform::wayland
