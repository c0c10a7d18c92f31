// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland module's entry points; the clipboard itself lies beside the Wayland one.

#include "window/wayland_module.h"

#include "platform/wayland/event_loop_clipboard.h"

using platform::wayland::EventLoopClipboard;

extern "C" platform::Clipboard* TintarWaylandClipboard(const char* holder) {
  return EventLoopClipboard::OnQtsConnection(holder).release();
}

extern "C" bool TintarWaylandKeepsCopy(platform::Clipboard* clipboard) {
  return static_cast<EventLoopClipboard*>(clipboard)->keepsCopy();
}

extern "C" void TintarWaylandSettleCopy(platform::Clipboard* clipboard) {
  static_cast<EventLoopClipboard*>(clipboard)->settleCopyNow();
}

extern "C" void TintarWaylandWhenCopyLost(platform::Clipboard* clipboard, void (*lost)()) {
  static_cast<EventLoopClipboard*>(clipboard)->whenOwnCopyLost(lost);
}
