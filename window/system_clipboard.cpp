// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "clipboard/exchange.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace platform {
namespace {

// Where the build puts the holder and where the install puts it, each relative to the
// program's own folder (CMake says which), so any prefix and any libexec folder work.
std::string FindHolder() {
  std::error_code error;
  const auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    return {};
  }
  for (const std::filesystem::path relative : {TINTAR_HOLDER_IN_BUILD, TINTAR_HOLDER_INSTALLED}) {
    const auto candidate = (dir / relative).lexically_normal();
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return {};
}

// The X11 clipboard, its start-up read answered from Qt's event loop. The read is sent
// before the window is built, so an ordinary owner's answer is in by the time the window
// asks for it, and the first frame shows the pasted colour; one that never answers costs
// the window nothing.
class X11WithFallback : public x11::X11Clipboard {
 public:
  X11WithFallback() : X11Clipboard(FindHolder(), qt_) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] { step(); });
    more_.setSingleShot(true);
    QObject::connect(&more_, &QTimer::timeout, &more_, [this] { step(); });
    beginRead(tintar::kPasteMaxBytes);
    watch();
  }

  void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) override {
    X11Clipboard::textWhenReady(maxBytes, std::move(done));
    watch();
  }
  ClipboardText text(std::size_t maxBytes) override {
    auto read = X11Clipboard::text(maxBytes);
    watch();
    return read;
  }

 private:
  void step() {
    if (readAvailable()) {
      // Some events may already sit in xcb's queue, where the notifier cannot see them.
      more_.start(0);
    }
    watch();
  }

  // Follows the connection, which a read may have opened anew, and the pending deadline.
  void watch() {
    const int fd = fileDescriptor();
    if (notifier_ && notifier_->socket() != fd) {
      // Possibly the sender of the signal we are in: deleted only at the next change.
      notifier_->setEnabled(false);
      retired_ = std::move(notifier_);
    }
    if (fd >= 0 && !notifier_) {
      notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, &deadline_,
                       [this] { step(); });
    }
    if (const auto left = timeLeft()) {
      deadline_.start(*left);
    } else {
      deadline_.stop();
    }
  }

  qt::QtClipboard qt_;
  QTimer deadline_;
  QTimer more_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QSocketNotifier> retired_;
};

}  // namespace

std::unique_ptr<Clipboard> SystemClipboard() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    return std::make_unique<X11WithFallback>();
  }
  return std::make_unique<qt::QtClipboard>();
}

}  // namespace platform
