// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <filesystem>
#include <memory>

#include "clipboard/exchange.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"
#include "window/wayland_module.h"

namespace platform {
namespace {

// Where the build puts a holder and where the install puts it, each relative to the
// program's own folder (CMake says which), so any prefix and any libexec folder work.
std::string FindBeside(const char* inBuild, const char* installed, int mode) {
  std::error_code error;
  const auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    return {};
  }
  for (const std::filesystem::path relative : {inBuild, installed}) {
    const auto candidate = (dir / relative).lexically_normal();
    if (access(candidate.c_str(), mode) == 0) {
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
  X11WithFallback()
      : X11Clipboard(FindBeside(TINTAR_HOLDER_IN_BUILD, TINTAR_HOLDER_INSTALLED, X_OK), qt_) {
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

// The Wayland module, once loaded; never unloaded, since its clipboard lives to the end.
struct WaylandModule {
  TintarWaylandClipboardFn make = nullptr;
  TintarWaylandKeepsCopyFn keepsCopy = nullptr;
  TintarWaylandWhenCopyLostFn whenCopyLost = nullptr;
  Clipboard* made = nullptr;
};
WaylandModule wayland;

bool LoadWaylandModule() {
  const std::string path =
      FindBeside(TINTAR_WAYLAND_MODULE_IN_BUILD, TINTAR_WAYLAND_MODULE_INSTALLED, R_OK);
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    return false;
  }
  wayland.make = reinterpret_cast<TintarWaylandClipboardFn>(dlsym(module, kTintarWaylandClipboard));
  wayland.keepsCopy =
      reinterpret_cast<TintarWaylandKeepsCopyFn>(dlsym(module, kTintarWaylandKeepsCopy));
  wayland.whenCopyLost =
      reinterpret_cast<TintarWaylandWhenCopyLostFn>(dlsym(module, kTintarWaylandWhenCopyLost));
  return wayland.make && wayland.keepsCopy && wayland.whenCopyLost;
}

QtMessageHandler previousHandler = nullptr;

// The warning that the chosen integration does not exist is the point of choosing it.
void DropBufferIntegrationWarning(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
  if (qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
      (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
       message.startsWith(QLatin1String("Available client buffer integrations")))) {
    return;
  }
  previousHandler(type, context, message);
}

}  // namespace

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
  const std::string module =
      FindBeside(TINTAR_WAYLAND_MODULE_IN_BUILD, TINTAR_WAYLAND_MODULE_INSTALLED, R_OK);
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
  previousHandler = qInstallMessageHandler(DropBufferIntegrationWarning);
}

std::unique_ptr<Clipboard> SystemClipboard() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) {
    return std::make_unique<X11WithFallback>();
  }
  if (platform.startsWith(QLatin1String("wayland")) && LoadWaylandModule()) {
    const std::string holder =
        FindBeside(TINTAR_WAYLAND_HOLDER_IN_BUILD, TINTAR_WAYLAND_HOLDER_INSTALLED, X_OK);
    if (Clipboard* made = wayland.make(holder.c_str())) {
      wayland.made = made;
      return std::unique_ptr<Clipboard>(made);
    }
  }
  return std::make_unique<qt::QtClipboard>();
}

void QuitOnceCopyIsTaken(Clipboard& clipboard) {
  if (&clipboard == wayland.made) {
    // The module knows whether the compositor took its copy at all, and when it is gone.
    if (!wayland.keepsCopy(&clipboard)) {
      QCoreApplication::quit();
      return;
    }
    wayland.whenCopyLost(&clipboard, [] { QCoreApplication::quit(); });
    return;
  }
  QClipboard* qt = QGuiApplication::clipboard();
  // Without the module, Qt's clipboard is the only one there is on Wayland.
  const bool onlyHere = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (!onlyHere || !qt->ownsClipboard()) {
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

}  // namespace platform
