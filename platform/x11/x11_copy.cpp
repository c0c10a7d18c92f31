// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/x11/xcb_util.h"

extern char** environ;

namespace platform::x11 {

bool X11Clipboard::clear() {
  if (fallbackHolds_) {
    fallback_.clear();
    fallbackHolds_ = false;
  }
  if (!connect()) {
    return false;
  }
  // The owner, a holder of ours among them, learns from SelectionClear that it is done.
  xcb_set_selection_owner(c_, XCB_WINDOW_NONE, clipboard_, XCB_CURRENT_TIME);
  return xcb_flush(c_) > 0;
}

bool X11Clipboard::setText(const std::string& text) {
  if (startHolder(text)) {
    fallbackHolds_ = false;
    return true;
  }
  fallbackHolds_ = fallback_.setText(text);
  return fallbackHolds_;
}

// The holder reads the text from a pipe, takes the selection, then reports "ok" and
// detaches; so when this returns true, a paste anywhere sees the new text.
bool X11Clipboard::startHolder(const std::string& text) {
  if (holder_.empty() || access(holder_.c_str(), X_OK) != 0) {
    return false;
  }
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {holder_.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, holder_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }

  // A holder that died early must not kill us with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(in[1], text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    written = n > 0;
    done += written ? static_cast<std::size_t>(n) : 0;
  }
  close(in[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  char answer[3] = {};
  std::size_t got = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (written && got < 3) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd fd{out[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    const ssize_t n = read(out[0], answer + got, 3 - got);
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(out[0]);
  // The process we started is the one that detaches: it exits once the holder is on its
  // own, so this wait is short, and nothing is left for us to reap later.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && got == 3 && std::string_view(answer, 3) == "ok\n";
}

}  // namespace platform::x11
