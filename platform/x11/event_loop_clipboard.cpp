// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/event_loop_clipboard.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <chrono>
#include <cstdlib>

namespace platform::x11 {
namespace {

constexpr std::chrono::milliseconds kReadDeadline{300};
// A newer XWayland hands the clipboard over a moment after the first focus, not with it:
// try for a little while.
constexpr int kFocusRetries = 8;
constexpr std::chrono::milliseconds kFocusRetryGap{250};

}  // namespace

EventLoopClipboard::EventLoopClipboard(std::string holder, std::optional<std::size_t> startUpRead)
    : X11Clipboard(std::move(holder), qt_, kReadDeadline, true),
      read_([this] { step(); }),
      copy_([this] { stepCopy(); }) {
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context_,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) {
                       activated();
                     }
                   });
  if (startUpRead) {
    beginRead(*startUpRead);
    // XWayland hands an X client the clipboard only once one of its windows has had the
    // focus: finding none before that proves nothing.
    retryAtFocus_ = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || serverIsXWayland();
  }
  watch();
}

void EventLoopClipboard::textWhenReady(std::size_t maxBytes,
                                       std::function<void(ClipboardText)> done) {
  if (retryAtFocus_ && !activated_) {
    retryAtFocus_ = false;
    auto retry = [this, maxBytes, done](ClipboardText read) {
      if (!read.text.empty() || read.tooLong) {
        done(std::move(read));
        return;
      }
      retry_ = Retry{maxBytes, done, kFocusRetries};
      if (activated_) {
        // The focus came while the first read was out.
        retrySoon();
      }
    };
    X11Clipboard::textWhenReady(maxBytes, std::move(retry));
  } else {
    retryAtFocus_ = false;
    X11Clipboard::textWhenReady(maxBytes, std::move(done));
    // A later read replaces the start-up read, and its second try with it.
    retry_.reset();
  }
  watch();
}

ClipboardText EventLoopClipboard::text(std::size_t maxBytes) {
  auto read = X11Clipboard::text(maxBytes);
  watch();
  return read;
}

bool EventLoopClipboard::setText(const std::string& text) {
  const bool set = X11Clipboard::setText(text);
  watchCopy();
  return set;
}

// XWayland from version 23 on says so with an extension of its name; before that, only
// the Wayland display in the environment tells.
bool EventLoopClipboard::serverIsXWayland() {
  auto* c = connection();
  if (!c) {
    return false;
  }
  constexpr char kName[] = "XWAYLAND";
  auto* reply =
      xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
  const bool present = reply && reply->present;
  std::free(reply);
  return present;
}

void EventLoopClipboard::activated() {
  if (activated_) {
    return;
  }
  activated_ = true;
  if (retry_) {
    retryNow();
  }
}

void EventLoopClipboard::retryNow() {
  --retry_->left;
  X11Clipboard::textWhenReady(retry_->maxBytes, [this](ClipboardText read) {
    if (!retry_) {
      return;  // a later read took its place
    }
    if (read.text.empty() && !read.tooLong && retry_->left > 0) {
      retrySoon();
      return;
    }
    auto done = std::move(retry_->done);
    retry_.reset();
    done(std::move(read));
  });
  watch();
}

void EventLoopClipboard::retrySoon() {
  read_.after(kFocusRetryGap, [this] {
    if (retry_) {
      retryNow();
    }
  });
}

void EventLoopClipboard::step() {
  if (readAvailable()) {
    // Some events may already sit in xcb's queue, where the notifier cannot see them.
    read_.stepSoon();
  }
  watch();
}

// Follows the connection, which a read may have opened anew, and the pending deadline.
void EventLoopClipboard::watch() {
  read_.follow(fileDescriptor(), timeLeft());
}

void EventLoopClipboard::stepCopy() {
  X11Clipboard::stepCopy();
  watchCopy();
}

// Follows a copy's handshake: its socket, then the end of the process that detaches.
void EventLoopClipboard::watchCopy() {
  copy_.follow(copyDescriptor(), copyTimeLeft());
}

}  // namespace platform::x11
