// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/holder.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "platform/deadline.h"

extern char** environ;

namespace platform::holder {
namespace {

// How long a holder may take to take the selection, answer and detach, all together.
constexpr auto kHolderDeadline = std::chrono::seconds(2);

// Reaps `pid` if it ends before the deadline; otherwise kills it, and it counts as failed.
bool Reap(pid_t pid, Clock::time_point deadline) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      break;
    }
    if (done < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      kill(pid, SIGKILL);
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      status = -1;
      break;
    }
    if (pidfd >= 0) {
      WaitUntil(pidfd, POLLIN, deadline);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
    }
  }
  if (pidfd >= 0) {
    close(pidfd);
  }
  return status == 0;
}

}  // namespace

bool Start(const std::string& program, const std::string& text) {
  if (program.empty() || access(program.c_str(), X_OK) != 0) {
    return false;
  }
  // A socket rather than a pipe: send() with MSG_NOSIGNAL cannot raise SIGPIPE, so a
  // holder that died early costs nothing, and no signal setting of the process changes.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  const int fd = ends[0];
  if (spawned != 0) {
    close(fd);
    return false;
  }
  const auto deadline = Clock::now() + kHolderDeadline;

  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    if (!WaitUntil(fd, POLLOUT, deadline)) {
      written = false;
      break;
    }
    const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    written = n > 0;
    done += written ? static_cast<std::size_t>(n) : 0;
  }
  shutdown(fd, SHUT_WR);

  char answer[3] = {};
  std::size_t got = 0;
  while (written && got < 3) {
    if (!WaitUntil(fd, POLLIN, deadline)) {
      break;
    }
    const ssize_t n = read(fd, answer + got, 3 - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  // The process we started is the one that detaches: it exits once the holder is on its
  // own. One that stays, answer or not, is ended here, so nothing is left to reap later.
  const bool detached = Reap(pid, deadline);
  return written && detached && got == 3 && std::string_view(answer, 3) == "ok\n";
}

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
