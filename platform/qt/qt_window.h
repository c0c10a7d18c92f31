// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/controls.h"

namespace platform::qt {

// Fixes the window's outer size, menu bar included, as equal minimum and maximum size hints,
// so that a window manager offers no resizing, maximizing or tiling; and asks for that size
// again when one resizes the window all the same.
class QtWindow : public Window {
 public:
  explicit QtWindow(QMainWindow* window);
  ~QtWindow() override;
  void setCaption(const std::string& caption) override;
  WindowState state() const override;
  void setClientSize(int widthTwips, int heightTwips) override;

 private:
  class Reports;
  void watchReports();
  void request();
  void recheck();

  QMainWindow* window_;
  QSize pinned_;
  // The size the window system last reported, once the window is on the screen.
  QSize reported_;
  std::unique_ptr<Reports> reports_;
  QPointer<QWindow> watched_;
  QTimer recheck_;
  int rechecksLeft_ = 0;
};

}  // namespace platform::qt
