// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "clipboard/exchange.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace composition {
namespace {

// Where this program's parts lie, relative to its own folder (CMake says which): the build
// tree's places for the program in the build tree, the install's for the installed one.
#ifdef TINTAR_FOR_INSTALL
constexpr const char* kHolder = TINTAR_HOLDER_INSTALLED;
constexpr const char* kWaylandHolder = TINTAR_WAYLAND_HOLDER_INSTALLED;
constexpr const char* kWaylandModule = TINTAR_WAYLAND_MODULE_INSTALLED;
#else
constexpr const char* kHolder = TINTAR_HOLDER_IN_BUILD;
constexpr const char* kWaylandHolder = TINTAR_WAYLAND_HOLDER_IN_BUILD;
constexpr const char* kWaylandModule = TINTAR_WAYLAND_MODULE_IN_BUILD;
#endif

std::string FindPart(const char* relative, int mode) {
  std::error_code error;
  const auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    return {};
  }
  const auto candidate = (dir / relative).lexically_normal();
  return access(candidate.c_str(), mode) == 0 ? candidate.string() : std::string();
}

// The warning that the chosen integration does not exist is the point of choosing it.
void DropBufferIntegrationWarning(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
  if (qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
      (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
       message.startsWith(QLatin1String("Available client buffer integrations")))) {
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

// The X11 clipboard, its reads and its copies' handshakes followed from Qt's event loop.
// The start-up read is sent before the window is built, so an ordinary owner's answer is in
// by the time the window asks for it, and the first frame shows the pasted colour; one that
// never answers costs the window nothing.
class X11WithFallback : public platform::x11::X11Clipboard {
 public:
  explicit X11WithFallback(bool startUpRead)
      : X11Clipboard(FindPart(kHolder, X_OK), qt_, std::chrono::milliseconds(300), true) {
    for (QTimer* timer : {&deadline_, &copyDeadline_}) {
      timer->setSingleShot(true);
      timer->setTimerType(Qt::PreciseTimer);
    }
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] { step(); });
    QObject::connect(&copyDeadline_, &QTimer::timeout, &copyDeadline_, [this] { stepCopyNow(); });
    more_.setSingleShot(true);
    QObject::connect(&more_, &QTimer::timeout, &more_, [this] { step(); });
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &deadline_,
                     [this](Qt::ApplicationState state) {
                       if (state == Qt::ApplicationActive) {
                         activated();
                       }
                     });
    if (startUpRead) {
      beginRead(tintar::kPasteMaxBytes);
      // XWayland hands an X client the clipboard only once one of its windows has had the
      // focus: finding none before that proves nothing.
      retryAtFocus_ = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || serverIsXWayland();
    }
    watch();
  }

  void textWhenReady(std::size_t maxBytes,
                     std::function<void(platform::ClipboardText)> done) override {
    if (retryAtFocus_ && !activated_) {
      retryAtFocus_ = false;
      auto retry = [this, maxBytes, done](platform::ClipboardText read) {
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
  platform::ClipboardText text(std::size_t maxBytes) override {
    auto read = X11Clipboard::text(maxBytes);
    watch();
    return read;
  }
  bool setText(const std::string& text) override {
    const bool set = X11Clipboard::setText(text);
    watchCopy();
    return set;
  }

 private:
  struct Retry {
    std::size_t maxBytes;
    std::function<void(platform::ClipboardText)> done;
    int left;
  };
  // A newer XWayland hands the clipboard over a moment after the first focus, not with it:
  // try for a little while.
  static constexpr int kFocusRetries = 8;
  static constexpr std::chrono::milliseconds kFocusRetryGap{250};

  // XWayland from version 23 on says so with an extension of its name; before that, only
  // the Wayland display in the environment tells.
  bool serverIsXWayland() {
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

  void activated() {
    if (activated_) {
      return;
    }
    activated_ = true;
    if (retry_) {
      retryNow();
    }
  }

  void retryNow() {
    --retry_->left;
    X11Clipboard::textWhenReady(retry_->maxBytes, [this](platform::ClipboardText read) {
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

  void retrySoon() {
    QTimer::singleShot(kFocusRetryGap, &deadline_, [this] {
      if (retry_) {
        retryNow();
      }
    });
  }

  void step() {
    if (readAvailable()) {
      // Some events may already sit in xcb's queue, where the notifier cannot see them.
      more_.start(0);
    }
    watch();
  }

  // Follows the connection, which a read may have opened anew, and the pending deadline.
  void watch() {
    follow(notifier_, retired_, fileDescriptor(), [this] { step(); });
    if (const auto left = timeLeft()) {
      deadline_.start(*left);
    } else {
      deadline_.stop();
    }
  }

  void stepCopyNow() {
    stepCopy();
    watchCopy();
  }

  // Follows a copy's handshake: its socket, then the end of the process that detaches.
  void watchCopy() {
    follow(copyNotifier_, retiredCopy_, copyDescriptor(), [this] { stepCopyNow(); });
    if (const auto left = copyTimeLeft()) {
      copyDeadline_.start(*left);
    } else {
      copyDeadline_.stop();
    }
  }

  void follow(std::unique_ptr<QSocketNotifier>& notifier, std::unique_ptr<QSocketNotifier>& retired,
              int fd, std::function<void()> then) {
    if (notifier && notifier->socket() != fd) {
      // Possibly the sender of the signal we are in: deleted only at the next change.
      notifier->setEnabled(false);
      retired = std::move(notifier);
    }
    if (fd >= 0 && !notifier) {
      notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, &deadline_, std::move(then));
    }
  }

  platform::qt::QtClipboard qt_;
  QTimer deadline_;
  QTimer more_;
  QTimer copyDeadline_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QSocketNotifier> retired_;
  std::unique_ptr<QSocketNotifier> copyNotifier_;
  std::unique_ptr<QSocketNotifier> retiredCopy_;
  bool retryAtFocus_ = false;
  bool activated_ = false;
  std::optional<Retry> retry_;
};

void UseSharedMemoryBuffers() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION") ||
      !(platform.isEmpty() || platform == "wayland")) {
    return;
  }
  // Qt falls back to shared memory when the integration it is told to use is not there.
  // Before 6.8 it draws its title bar only with one loaded: ours, beside the Wayland
  // module, loads no EGL. Our title bar offers no maximize, which a fixed-size window
  // cannot follow.
  const std::string module = FindPart(kWaylandModule, R_OK);
  const auto plugins = std::filesystem::path(module).parent_path();
  const bool ours =
      QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !module.empty() &&
      access((plugins / "wayland-graphics-integration-client/tintar-shm.so").c_str(), R_OK) == 0;
  qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", ours ? "tintar-shm" : "shm-only");
  if (!module.empty() &&
      access((plugins / "wayland-decoration-client/tintar-title-bar.so").c_str(), R_OK) == 0) {
    QCoreApplication::addLibraryPath(QString::fromStdString(plugins.string()));
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION")) {
      qputenv("QT_WAYLAND_DECORATION", "tintar");
    }
  }
  qInstallMessageHandler(DropBufferIntegrationWarning);
}

SystemClipboard::SystemClipboard(bool startUpRead) {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) {
    auto x11 = std::make_unique<X11WithFallback>(startUpRead);
    x11_ = x11.get();
    clipboard_ = std::move(x11);
    return;
  }
  if (platform.startsWith(QLatin1String("wayland"))) {
    // Never unloaded: the clipboard it makes lives to the end.
    const std::string path = FindPart(kWaylandModule, R_OK);
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (path.empty()) {
      std::fprintf(stderr, "tintar: kein Wayland-Modul in %s; nur Qts Zwischenablage\n",
                   kWaylandModule);
    } else if (!module) {
      std::fprintf(stderr, "tintar: das Wayland-Modul lädt nicht (%s); nur Qts Zwischenablage\n",
                   dlerror());
    }
    const auto make =
        module ? reinterpret_cast<TintarWaylandClipboardFn>(dlsym(module, kTintarWaylandClipboard))
               : nullptr;
    const auto keepsCopy =
        module ? reinterpret_cast<TintarWaylandKeepsCopyFn>(dlsym(module, kTintarWaylandKeepsCopy))
               : nullptr;
    const auto whenCopyLost = module ? reinterpret_cast<TintarWaylandWhenCopyLostFn>(
                                           dlsym(module, kTintarWaylandWhenCopyLost))
                                     : nullptr;
    const auto settleCopy =
        module
            ? reinterpret_cast<TintarWaylandSettleCopyFn>(dlsym(module, kTintarWaylandSettleCopy))
            : nullptr;
    const bool complete = make && keepsCopy && whenCopyLost && settleCopy;
    if (module && !complete) {
      std::fprintf(stderr, "tintar: dem Wayland-Modul %s fehlt ein Teil\n", path.c_str());
    }
    platform::Clipboard* made = complete ? make(FindPart(kWaylandHolder, X_OK).c_str()) : nullptr;
    if (made) {
      clipboard_.reset(made);
      waylandKeepsCopy_ = keepsCopy;
      waylandWhenCopyLost_ = whenCopyLost;
      waylandSettleCopy_ = settleCopy;
      return;
    }
  }
  clipboard_ = std::make_unique<platform::qt::QtClipboard>();
}

SystemClipboard::~SystemClipboard() = default;

void SystemClipboard::quitAfterClose(bool mayStay) {
  if (x11_) {
    x11_->settleCopy();
  }
  if (waylandKeepsCopy_) {
    waylandSettleCopy_(clipboard_.get());
    // The module knows whether the compositor took its copy at all, and when it is gone.
    if (!mayStay || !waylandKeepsCopy_(clipboard_.get())) {
      QCoreApplication::quit();
      return;
    }
    waylandWhenCopyLost_(clipboard_.get(), [] { QCoreApplication::quit(); });
    return;
  }
  QClipboard* qt = QGuiApplication::clipboard();
  // Without the module, Qt's clipboard is the only one there is on Wayland.
  const bool onlyHere = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (!mayStay || !onlyHere || !qt->ownsClipboard()) {
    QCoreApplication::quit();
    return;
  }
  // Without a window Qt still answers paste requests for its selection, until another
  // client sets one. The clipboard reports changes of its own too: only the loss counts.
  QObject::connect(qt, &QClipboard::dataChanged, qApp, [qt] {
    if (!qt->ownsClipboard()) {
      QCoreApplication::quit();
    }
  });
}

}  // namespace composition
