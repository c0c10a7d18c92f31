// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one X11 clipboard read costs, for a short text, a huge one and an owner that never
// answers. Needs DISPLAY, and the clipboard filled as the run wants: bench/clipboard does
// all of that.
//   clipboard_read LABEL [REPEAT]
// The first read also connects to the server, as the window's start-up paste does.

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: clipboard_read LABEL [REPEAT]\n");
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
  std::printf("| %s | %.3f | %.3f | %s |\n", argv[1], total / repeat, worst,
              last.tooLong ? "too long" : (last.text.empty() ? "no text" : last.text.c_str()));
  return 0;
}
