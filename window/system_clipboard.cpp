// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "clipboard/exchange.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/x11/event_loop_clipboard.h"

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
    auto x11 = std::make_unique<platform::x11::EventLoopClipboard>(
        FindPart(kHolder, X_OK),
        startUpRead ? std::optional<std::size_t>(tintar::kPasteMaxBytes) : std::nullopt);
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
