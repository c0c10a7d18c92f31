// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland_module.h"

#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>
#include <string>

#include "platform/qt/qt_clipboard.h"
#include "platform/wayland/wayland_clipboard.h"

namespace {

class WaylandWithFallback : public platform::wayland::WaylandClipboard {
 public:
  WaylandWithFallback(wl_display* display, std::string holder)
      : WaylandClipboard(display, std::move(holder), qt_) {
    // The compositor shows a client the selection once it has the keyboard focus.
    activation_ = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged,
                                   [this](Qt::ApplicationState state) {
                                     if (state == Qt::ApplicationActive) {
                                       windowActivated();
                                     }
                                   });
  }
  ~WaylandWithFallback() override { QObject::disconnect(activation_); }

 private:
  platform::qt::QtClipboard qt_;
  QMetaObject::Connection activation_;
};

}  // namespace

extern "C" platform::Clipboard* TintarWaylandClipboard(const char* holder) {
  auto* native = QGuiApplication::platformNativeInterface();
  auto* display = native
                      ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                      : nullptr;
  return display ? new WaylandWithFallback(display, holder) : nullptr;
}

extern "C" bool TintarWaylandKeepsCopy(platform::Clipboard* clipboard) {
  return static_cast<WaylandWithFallback*>(clipboard)->fallbackHolds();
}
