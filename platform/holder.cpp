// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/holder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform::holder {

bool Detach() {
  signal(SIGPIPE, SIG_IGN);
  // Our parent's descriptors are not ours to keep open.
  close_range(3, ~0U, 0);
  const pid_t child = fork();
  if (child < 0) {
    return false;
  }
  if (child > 0) {
    _exit(0);
  }
  setsid();
  // A holder may live for hours; it must not keep the directory it was started in busy.
  return chdir("/") == 0;
}

std::string ReadText(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kMaxText) {
        text.resize(kMaxText);
        break;
      }
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return text;
}

bool ConfirmHeld() {
  const ssize_t confirmed = write(STDOUT_FILENO, "ok\n", 3);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  if (null > STDERR_FILENO) {
    close(null);
  }
  return confirmed == 3;
}

}  // namespace platform::holder
