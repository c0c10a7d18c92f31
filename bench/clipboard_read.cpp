// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one X11 clipboard read costs, for a short text, a huge one and an owner that never
// answers. Needs DISPLAY, and the clipboard filled as the run wants: bench/clipboard does
// all of that.
//   clipboard_read LABEL [REPEAT]            Menu Paste's read, REPEAT times
//   clipboard_read --when-ready LABEL        the start-up read: how soon it returns, and
//                                            how soon its result comes from the event loop
// The first read also connects to the server, as the window's start-up paste does.

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "clipboard/exchange.h"
#include "platform/x11/x11_clipboard.h"

namespace {

class NoClipboard : public platform::Clipboard {
 public:
  bool clear() override { return false; }
  platform::ClipboardText text(std::size_t) override { return {}; }
  bool setText(const std::string&) override { return false; }
};

}  // namespace

const char* Result(const platform::ClipboardText& read) {
  return read.tooLong ? "too long" : (read.text.empty() ? "no text" : read.text.c_str());
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// As the window's composition root drives it: a poll on the connection stands in for Qt's
// socket notifier and timer.
int WhenReady(const char* label) {
  NoClipboard none;
  const auto start = std::chrono::steady_clock::now();
  platform::x11::X11Clipboard clipboard("", none);
  std::optional<platform::ClipboardText> got;
  clipboard.textWhenReady(tintar::kPasteMaxBytes,
                          [&](platform::ClipboardText read) { got = std::move(read); });
  const double returned = MsSince(start);
  while (!got) {
    if (clipboard.readAvailable() || got) {
      continue;
    }
    const auto left = clipboard.timeLeft();
    pollfd fd{clipboard.fileDescriptor(), POLLIN, 0};
    poll(&fd, 1, left ? static_cast<int>(left->count()) : 0);
  }
  std::printf("| %s | %.3f | %.3f | %s |\n", label, returned, MsSince(start), Result(*got));
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--when-ready") {
    return WhenReady(argv[2]);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: clipboard_read LABEL [REPEAT] | --when-ready LABEL\n");
    return 2;
  }
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 20;
  NoClipboard none;
  platform::x11::X11Clipboard clipboard("", none);
  double total = 0;
  double worst = 0;
  platform::ClipboardText last;
  for (int i = 0; i < repeat; ++i) {
    const auto start = std::chrono::steady_clock::now();
    last = clipboard.text(tintar::kPasteMaxBytes);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    worst = ms > worst ? ms : worst;
  }
  std::printf("| %s | %.3f | %.3f | %s |\n", argv[1], total / repeat, worst, Result(last));
  return 0;
}
