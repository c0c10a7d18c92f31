// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include <unistd.h>

#include <cerrno>

#include "platform/holder.h"
#include "platform/x11/xcb_util.h"

namespace platform::x11 {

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

bool X11Clipboard::startHolder(const std::string& text) {
  return holder::Start(holder_, text);
}

}  // namespace platform::x11
