// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/x11/xcb_util.h"

extern char** environ;

namespace platform::x11 {
namespace {

// How long a holder may take to take the selection, answer and detach, all together.
constexpr auto kHolderDeadline = std::chrono::seconds(2);

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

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
      pollfd fd{pidfd, POLLIN, 0};
      poll(&fd, 1, left);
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

// The clear waits for the next write, which replaces the owner anyway: set to None with
// CurrentTime here, the selection would carry a time later than the one Qt's clipboard
// writes with, and a fallback copy would never land.
bool X11Clipboard::clear() {
  if (fallbackHolds_) {
    fallback_.clear();
    fallbackHolds_ = false;
  }
  clearPending_ = true;
  return true;
}

bool X11Clipboard::clearNow() {
  clearPending_ = false;
  if (!connect()) {
    return false;
  }
  // The owner, a holder of ours among them, learns from SelectionClear that it is done.
  xcb_set_selection_owner(c_, XCB_WINDOW_NONE, clipboard_, XCB_CURRENT_TIME);
  return xcb_flush(c_) > 0;
}

xcb_window_t X11Clipboard::owner() {
  if (!connect()) {
    return XCB_WINDOW_NONE;
  }
  // Bounded like a read: a client flooding our window must not hold a paste up here either.
  const auto reply = WaitForReply<xcb_get_selection_owner_reply_t>(
      c_, xcb_get_selection_owner(c_, clipboard_), Clock::now() + readDeadline_);
  return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

bool X11Clipboard::setText(const std::string& text) {
  fallbackHolds_ = false;
  if (startHolder(text)) {
    clearPending_ = false;
    return true;
  }
  if (fallback_.setText(text)) {
    clearPending_ = false;
    fallbackHolds_ = true;
    fallbackCopy_ = text;
    fallbackOwner_ = owner();
    return true;
  }
  if (clearPending_) {
    clearNow();
  }
  return false;
}

// The fallback's owner lives on the window's own connection, which cannot answer while the
// window waits here; so our own copy is the answer for as long as that owner keeps it.
std::optional<ClipboardText> X11Clipboard::fallbackText(std::size_t maxBytes) {
  if (clearPending_) {
    clearNow();
  }
  if (!fallbackHolds_) {
    return std::nullopt;
  }
  if (owner() != fallbackOwner_) {
    fallbackHolds_ = false;
    return std::nullopt;
  }
  if (fallbackCopy_.size() > maxBytes) {
    return ClipboardText{{}, true};
  }
  return ClipboardText{fallbackCopy_, false};
}

// The holder reads the text from a socket, takes the selection, then reports "ok" and
// detaches; so when this returns true, a paste anywhere sees the new text. A holder that
// does not get that far in time counts as none.
bool X11Clipboard::startHolder(const std::string& text) {
  if (holder_.empty() || access(holder_.c_str(), X_OK) != 0) {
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
  char* argv[] = {holder_.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, holder_.c_str(), &actions, nullptr, argv, environ);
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
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, MillisecondsLeft(deadline)) <= 0) {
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
    pollfd in{fd, POLLIN, 0};
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || poll(&in, 1, left) <= 0) {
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

}  // namespace platform::x11
