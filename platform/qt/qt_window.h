// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/controls.h"

namespace platform::qt {

// Fixes the window's outer size, menu bar included, as equal minimum and maximum size hints,
// so that a window manager offers no resizing, maximizing or tiling; and asks for that size
// again when one resizes the window all the same. On X11 it also leaves full screen and
// maximized at once and goes back to its place, and keeps its frame on the screen at the
// start; it asks the server itself, since Qt neither repeats a request it believes granted
// nor notices a window manager that deletes the state instead of changing it. Elsewhere, as
// on Wayland, it leaves those states through Qt.
class QtWindow : public Window {
 public:
  explicit QtWindow(QMainWindow* window);
  ~QtWindow() override;
  void setCaption(const std::string& caption) override;
  WindowState state() const override;
  void setClientSize(int widthTwips, int heightTwips) override;
  // Puts the client area at `place`, in pixels, or just as far from it as keeps the whole
  // window, frame included, on the screen's available area.
  void setPlace(QPoint place);

 private:
  class Reports;
  struct X11;
  void watchReports();
  void serverChanged(bool always);
  void settled();
  void stateChanged();
  // Takes back a full screen or maximized state that Qt holds.
  void leaveEnlarged();
  void extentsChanged();
  bool mapped() const;
  void request();
  void recheck();

  QMainWindow* window_;
  QSize pinned_;
  // The place last asked for, in logical pixels.
  QPoint place_;
  // The size the window system last reported, once the window is on the screen.
  QSize reported_;
  // What the X server says of the window, when it is an X11 window.
  std::unique_ptr<X11> x11_;
  std::unique_ptr<Reports> reports_;
  QPointer<QWindow> watched_;
  QTimer recheck_;
  int rechecksLeft_ = 0;
  QTimer settle_;
};

}  // namespace platform::qt
