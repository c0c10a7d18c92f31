// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt 6.4 to 6.7 draw their own title bar on Wayland only while a client buffer integration
// is loaded, and every one they ship brings EGL; and the title bar they ship offers a
// maximize that a fixed-size window cannot follow (weston ends the connection). These are
// the classes of the two plugin interfaces, as libQt6WaylandClient exports them; Debian
// ships no headers for them.
// Only the virtual functions' order matters, and it is fixed within a Qt minor release: the
// build makes this plugin for one only (see CMakeLists.txt).

#include <QEventPoint>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QStringList>

class QWindow;
class QPlatformOpenGLContext;
class QSurfaceFormat;

namespace QtWaylandClient {

class QWaylandWindow;
class QWaylandDisplay;
class QWaylandInputDevice;

// Q_OBJECT's members, declared by hand, so that moc makes no second meta-object for a class
// whose meta-object lives in the library.
#define TINTAR_QT_LIBRARY_OBJECT                  \
 public:                                          \
  static const QMetaObject staticMetaObject;      \
  const QMetaObject* metaObject() const override; \
  void* qt_metacast(const char* name) override;   \
  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

class Q_DECL_IMPORT QWaylandClientBufferIntegration {
 public:
  QWaylandClientBufferIntegration();
  virtual ~QWaylandClientBufferIntegration();
  virtual void initialize(QWaylandDisplay* display) = 0;
  virtual bool isValid() const { return true; }
  virtual bool supportsThreadedOpenGL() const { return false; }
  virtual bool supportsWindowDecoration() const { return false; }
  virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
  virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
      const QSurfaceFormat& format, QPlatformOpenGLContext* share) const = 0;
  enum NativeResource { EglDisplay, EglConfig, EglContext };
  virtual void* nativeResource(NativeResource) { return nullptr; }
  virtual void* nativeResourceForContext(NativeResource, QPlatformOpenGLContext*) {
    return nullptr;
  }
};

class Q_DECL_IMPORT QWaylandClientBufferIntegrationPlugin : public QObject {
  TINTAR_QT_LIBRARY_OBJECT
 public:
  explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
  ~QWaylandClientBufferIntegrationPlugin() override;
  virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                  const QStringList& parameters) = 0;
};

class Q_DECL_IMPORT QWaylandAbstractDecoration : public QObject {
  TINTAR_QT_LIBRARY_OBJECT
 public:
  enum MarginsType { Full, ShadowsExcluded, ShadowsOnly };
  QWaylandAbstractDecoration();
  ~QWaylandAbstractDecoration() override;
  QWaylandWindow* waylandWindow() const;
  void update();
  virtual QMargins margins(MarginsType type = Full) const = 0;
  QWindow* window() const;
  virtual bool handleMouse(QWaylandInputDevice* device, const QPointF& local, const QPointF& global,
                           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
  virtual bool handleTouch(QWaylandInputDevice* device, const QPointF& local, const QPointF& global,
                           QEventPoint::State state, Qt::KeyboardModifiers modifiers) = 0;

 protected:
  virtual void paint(QPaintDevice* device) = 0;
  void setMouseButtons(Qt::MouseButtons buttons);
  void startMove(QWaylandInputDevice* device, Qt::MouseButtons buttons);
  void showWindowMenu(QWaylandInputDevice* device);
  bool isLeftClicked(Qt::MouseButtons buttons);
  bool isRightClicked(Qt::MouseButtons buttons);
};

class Q_DECL_IMPORT QWaylandDecorationPlugin : public QObject {
  TINTAR_QT_LIBRARY_OBJECT
 public:
  explicit QWaylandDecorationPlugin(QObject* parent = nullptr);
  ~QWaylandDecorationPlugin() override;
  virtual QWaylandAbstractDecoration* create(const QString& key, const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient
