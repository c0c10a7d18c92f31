// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/descriptor_watch.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/wayland/wayland_clipboard.h"

namespace platform::wayland {

class PendingRead;

// The Wayland clipboard on Qt's own connection, followed from Qt's event loop, with Qt's
// own clipboard where the compositor offers no data-control: a paste reads the offer that
// Qt holds, through a pipe of its own, without ever waiting; a copy's handshake with the
// holder is followed as it goes. Reads wait for the window's first focus, since the
// compositor shows a client the selection only then.
class EventLoopClipboard : public WaylandClipboard {
 public:
  // Null where Qt has no Wayland connection.
  static std::unique_ptr<EventLoopClipboard> OnQtsConnection(std::string holder);
  EventLoopClipboard(wl_display* display, std::string holder);
  ~EventLoopClipboard() override;

  bool setText(const std::string& text) override;
  bool clear() override;
  ClipboardText text(std::size_t maxBytes) override;
  // Never waits: the answer comes from the event loop, once the window has had the focus.
  void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) override;

  // Waits for a copy still on its way to the holder, as the program does before it ends.
  void settleCopyNow();
  // Has `lost` called once the copy that lives only in this process is gone.
  void whenOwnCopyLost(std::function<void()> lost);

 private:
  bool fallbackStillHolds() const override;
  void stepCopyNow();
  void watchCopy();
  void activated();
  void keepActive();

  platform::qt::QtClipboard qt_;
  QObject context_;
  platform::qt::DescriptorWatch copy_;
  bool activated_ = false;
  std::vector<std::pair<std::size_t, std::function<void(ClipboardText)>>> waiting_;
  std::list<std::unique_ptr<PendingRead>> reads_;
};

}  // namespace platform::wayland
