// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "platform/controls.h"
#include "window/wayland_module.h"

namespace platform::x11 {
class X11Clipboard;
}

namespace composition {

// Before the QGuiApplication: on Wayland, draw into shared memory only. The window never
// uses OpenGL, and Qt would otherwise load EGL and its drivers just to ask about it.
void UseSharedMemoryBuffers();

// The clipboard of the platform the application runs on, chosen once; needs the
// QGuiApplication. With `startUpRead`, the X11 clipboard sends the start-up paste's request
// at once, so that its answer is on its way while the window is built.
class SystemClipboard {
 public:
  explicit SystemClipboard(bool startUpRead);
  ~SystemClipboard();
  SystemClipboard(const SystemClipboard&) = delete;
  SystemClipboard& operator=(const SystemClipboard&) = delete;

  platform::Clipboard& clipboard() { return *clipboard_; }

  // Once the window has closed: ends the application, but with `mayStay`, while a copy
  // lives only in this process, not before another client has taken the clipboard. A copy
  // still on its way to a holder gets there first.
  void quitAfterClose(bool mayStay);

 private:
  std::unique_ptr<platform::Clipboard> clipboard_;
  platform::x11::X11Clipboard* x11_ = nullptr;
  // Set where the Wayland module made the clipboard.
  TintarWaylandKeepsCopyFn waylandKeepsCopy_ = nullptr;
  TintarWaylandWhenCopyLostFn waylandWhenCopyLost_ = nullptr;
  TintarWaylandSettleCopyFn waylandSettleCopy_ = nullptr;
};

}  // namespace composition
