// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A client buffer integration that integrates nothing: the window keeps drawing into shared
// memory, and Qt, seeing an integration that allows decorations, draws its title bar where
// the compositor asks the client to. Where the compositor decorates (xdg-decoration), Qt
// draws none, as with no integration at all.

#include "platform/wayland/decorations/qt_wayland_plugins.h"

namespace {

class SharedMemoryOnly : public QtWaylandClient::QWaylandClientBufferIntegration {
 public:
  void initialize(QtWaylandClient::QWaylandDisplay*) override {}
  bool supportsWindowDecoration() const override { return true; }
  // Qt asks for these only for OpenGL windows, which the program has none of; without an
  // answer Qt reports that OpenGL is unavailable.
  QtWaylandClient::QWaylandWindow* createEglWindow(QWindow*) override { return nullptr; }
  QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat&,
                                                      QPlatformOpenGLContext*) const override {
    return nullptr;
  }
};

}  // namespace

class TintarSharedMemoryPlugin : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(
      IID "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3" FILE
          "tintar-shm.json")
 public:
  QtWaylandClient::QWaylandClientBufferIntegration* create(const QString&,
                                                           const QStringList&) override {
    return new SharedMemoryOnly;
  }
};

#include "shm_decorations.moc"
