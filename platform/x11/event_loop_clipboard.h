// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/descriptor_watch.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace platform::x11 {

// The X11 clipboard for a Qt application: its reads and its copies' handshakes followed
// from Qt's event loop, with Qt's own clipboard where there is no holder. With
// `startUpRead`, the start-up paste's request (with that byte limit) goes out at once, so
// that an ordinary owner's answer is in by the time the window asks for it and the first
// frame shows the pasted colour; one that never answers costs the window nothing. Under
// XWayland, which hands an X client the clipboard only once one of its windows has had the
// focus, a start-up paste that finds nothing is tried again at the first focus.
class EventLoopClipboard : public X11Clipboard {
 public:
  EventLoopClipboard(std::string holder, std::optional<std::size_t> startUpRead);

  void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) override;
  ClipboardText text(std::size_t maxBytes) override;
  bool setText(const std::string& text) override;

 private:
  struct Retry {
    std::size_t maxBytes;
    std::function<void(ClipboardText)> done;
    int left;
  };

  bool serverIsXWayland();
  void activated();
  void retryNow();
  void retrySoon();
  void step();
  void watch();
  void stepCopy();
  void watchCopy();

  platform::qt::QtClipboard qt_;
  QObject context_;
  platform::qt::DescriptorWatch read_;
  platform::qt::DescriptorWatch copy_;
  bool retryAtFocus_ = false;
  bool activated_ = false;
  std::optional<Retry> retry_;
};

}  // namespace platform::x11
