// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/holder.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/deadline.h"

extern char** environ;

namespace platform::holder {
namespace {

// How long a holder may take to take the selection, answer and detach, all together.
constexpr auto kHolderDeadline = std::chrono::seconds(2);
constexpr std::string_view kHeld = "ok\n";

void CloseIfOpen(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

// Where close_range is missing (kernels before 5.9): every descriptor the process has.
bool CloseFromThree() {
  if (close_range(3, ~0U, 0) == 0) {
    return true;
  }
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) {
    return false;
  }
  std::vector<int> open;
  while (const dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (fd > STDERR_FILENO && fd != dirfd(dir)) {
      open.push_back(fd);
    }
  }
  closedir(dir);
  for (int fd : open) {
    close(fd);
  }
  return true;
}

}  // namespace

bool OpenStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    // The lowest free descriptor, which is this one. Opened the other way round, so that
    // it still fails as a closed one would: a write to a closed output is an error to
    // report, not a success.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (null < 0) {
      return false;
    }
    if (null != fd) {
      const bool moved = dup2(null, fd) == fd;
      close(null);
      if (!moved) {
        return false;
      }
    }
  }
  return true;
}

Handshake::Handshake(const std::string& program, const std::string& text) {
  if (program.empty() || access(program.c_str(), X_OK) != 0) {
    return;
  }
  // A socket rather than a pipe: send() with MSG_NOSIGNAL cannot raise SIGPIPE, so a
  // holder that died early costs nothing, and no signal setting of the process changes.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  // A group of its own, which whatever it forks shares until it confirms: a holder that is
  // late is ended as a whole, detached or not.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  socket_ = ends[0];
  if (spawned != 0) {
    pid_ = -1;
    CloseIfOpen(socket_);
    return;
  }
  state_ = State::Waiting;
  deadline_ = Clock::now() + kHolderDeadline;
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));

  // The text is at most a summary line, which any socket buffer takes at once.
  for (std::size_t done = 0; done < text.size();) {
    if (!WaitUntil(socket_, POLLOUT, deadline_)) {
      fail();
      return;
    }
    const ssize_t n =
        send(socket_, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (n <= 0) {
      fail();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  shutdown(socket_, SHUT_WR);
}

Handshake::~Handshake() {
  if (state_ == State::Waiting) {
    fail();
  }
  CloseIfOpen(socket_);
  CloseIfOpen(pidfd_);
}

int Handshake::fileDescriptor() const {
  if (state_ != State::Waiting) {
    return -1;
  }
  return socket_ >= 0 ? socket_ : pidfd_;
}

std::chrono::milliseconds Handshake::timeLeft() const {
  if (state_ != State::Waiting) {
    return std::chrono::milliseconds(0);
  }
  const auto left = std::chrono::milliseconds(MillisecondsLeft(deadline_));
  // Without a descriptor to watch, the end of the process is looked for now and then.
  return fileDescriptor() < 0 ? std::min(left, std::chrono::milliseconds(10)) : left;
}

void Handshake::fail() {
  if (pid_ > 0) {
    // The process we started is not reaped before this, so its id cannot yet name another
    // group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  CloseIfOpen(socket_);
  CloseIfOpen(pidfd_);
  state_ = State::Failed;
}

Handshake::State Handshake::step() {
  if (state_ != State::Waiting) {
    return state_;
  }
  while (socket_ >= 0 && answer_.size() < kHeld.size()) {
    char buffer[4];
    const ssize_t n = recv(socket_, buffer, kHeld.size() - answer_.size(), MSG_DONTWAIT);
    if (n > 0) {
      answer_.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      CloseIfOpen(socket_);  // the end, or the socket broke
    }
  }
  if (answer_.size() == kHeld.size() || socket_ < 0) {
    CloseIfOpen(socket_);
    if (answer_ != kHeld) {
      fail();
      return state_;
    }
    // The process we started is the one that detaches: it exits once the holder is on its
    // own. Looked at without reaping it, so that a failure can still end its group.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
      if (info.si_code != CLD_EXITED || info.si_status != 0) {
        fail();
        return state_;
      }
      while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      CloseIfOpen(pidfd_);
      state_ = State::Held;
      return state_;
    }
  }
  if (Clock::now() >= deadline_) {
    fail();
  }
  return state_;
}

Handshake::State Handshake::wait() {
  while (step() == State::Waiting) {
    const int fd = fileDescriptor();
    if (fd >= 0) {
      WaitUntil(fd, POLLIN, std::min(deadline_, Clock::now() + timeLeft()));
    } else {
      std::this_thread::sleep_for(timeLeft());
    }
  }
  return state_;
}

bool Start(const std::string& program, const std::string& text) {
  Handshake handshake(program, text);
  return handshake.wait() == Handshake::State::Held;
}

bool Detach() {
  signal(SIGPIPE, SIG_IGN);
  // Our parent's descriptors are not ours to keep open.
  if (!CloseFromThree()) {
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    return false;
  }
  if (child > 0) {
    _exit(0);
  }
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
  // Opened first: a holder that answered and then lost its standard descriptors would
  // have told the program something untrue.
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) {
    return false;
  }
  const bool confirmed =
      write(STDOUT_FILENO, kHeld.data(), kHeld.size()) == static_cast<ssize_t>(kHeld.size());
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    dup2(null, fd);
  }
  if (null > STDERR_FILENO) {
    close(null);
  }
  // Out of the group the program ends a late holder by.
  setsid();
  return confirmed;
}

}  // namespace platform::holder
