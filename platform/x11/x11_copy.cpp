// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/holder.h"
#include "platform/x11/xcb_util.h"

namespace platform::x11 {

namespace {

// How long after a holder failed a selection left to nobody is taken back: as long as the
// holder was given to confirm.
constexpr std::chrono::milliseconds kReclaimFor{2000};
constexpr std::chrono::milliseconds kReclaimEvery{20};

}  // namespace

// The clear waits for the next write, which replaces the owner anyway: set to None with
// CurrentTime here, the selection would carry a time later than the one Qt's clipboard
// writes with, and a fallback copy would never land. The fallback's clear waits too: it
// would leave the selection to nobody for a moment, long enough for a clipboard manager
// to put its last entry back over the copy.
bool X11Clipboard::clear() {
  reclaimUntil_.reset();
  clearFallback_ = clearFallback_ || fallbackHolds_;
  fallbackHolds_ = false;
  clearPending_ = true;
  return true;
}

bool X11Clipboard::clearNow() {
  clearPending_ = false;
  if (clearFallback_) {
    clearFallback_ = false;
    fallback_.clear();
  }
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
  reclaimUntil_.reset();
  // A copy still on its way is ended: this one replaces it.
  handshake_.reset();
  if (!copyInBackground_) {
    if (holder::Start(holder_, text)) {
      clearPending_ = false;
      clearFallback_ = false;
      return true;
    }
    return keepInFallback(text);
  }
  // The fallback first, so that a paste anywhere sees the text at once; the holder takes
  // the selection from it once it is ready.
  const bool kept = keepInFallback(text);
  auto handshake = std::make_unique<holder::Handshake>(holder_, text);
  if (handshake->state() == holder::Handshake::State::Failed) {
    handshakeText_ = text;
    reclaimUntil_ = Clock::now() + kReclaimFor;
    return kept;
  }
  if (handshake->state() != holder::Handshake::State::Waiting) {
    return kept;
  }
  clearPending_ = false;
  clearFallback_ = false;
  handshake_ = std::move(handshake);
  handshakeText_ = text;
  return true;
}

bool X11Clipboard::keepInFallback(const std::string& text) {
  if (fallback_.setText(text)) {
    clearPending_ = false;
    clearFallback_ = false;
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

int X11Clipboard::copyDescriptor() const {
  return handshake_ ? handshake_->fileDescriptor() : -1;
}

std::optional<std::chrono::milliseconds> X11Clipboard::copyTimeLeft() const {
  if (handshake_) {
    return handshake_->timeLeft();
  }
  if (reclaimUntil_) {
    return std::min(kReclaimEvery, std::chrono::milliseconds(MillisecondsLeft(*reclaimUntil_)));
  }
  return std::nullopt;
}

void X11Clipboard::stepCopy() {
  if (handshake_) {
    copySettled(handshake_->step());
  } else if (reclaimUntil_) {
    reclaim();
  }
}

void X11Clipboard::settleCopy() {
  if (handshake_) {
    copySettled(handshake_->wait());
  }
}

void X11Clipboard::copySettled(holder::Handshake::State state) {
  if (state == holder::Handshake::State::Waiting) {
    return;
  }
  handshake_.reset();
  if (state != holder::Handshake::State::Failed) {
    return;
  }
  // A holder that took the selection and then failed has been ended with it; the fallback
  // takes the text back (its time is the one the holder took the selection with).
  if (!fallbackHolds_ || owner() != fallbackOwner_) {
    keepInFallback(handshakeText_);
  }
  // Its processes may still set the selection as they end, after the fallback took it
  // back, and leave it to nobody once they are gone.
  reclaimUntil_ = Clock::now() + kReclaimFor;
}

void X11Clipboard::reclaim() {
  if (Clock::now() >= *reclaimUntil_) {
    reclaimUntil_.reset();
    return;
  }
  // Taken back only from nobody: another client that copied since keeps its copy.
  if (owner() == XCB_WINDOW_NONE) {
    keepInFallback(handshakeText_);
  }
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

}  // namespace platform::x11
