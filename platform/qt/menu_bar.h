// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenuBar>
#include <QPointer>

namespace platform::qt {

// A menu bar whose own keyboard mode (Alt pressed and released alone, Escape out of an open
// menu) serves the keyboard: the active title is marked as the mouse marks it, F10 opens
// the first menu, and a command chosen from a menu, or a click elsewhere in the window,
// gives the keys back to the control that had them. Qt leaves the bar holding them, and
// Fusion marks no title until its menu opens.
class MenuBar : public QMenuBar {
 public:
  explicit MenuBar(QWidget* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
  void actionEvent(QActionEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  class ClickWatcher;

  void giveBack();
  void openFirst();

  QPointer<QWidget> holder_;  // the window's control that had the keys last
  ClickWatcher* clicks_;      // watches the application's clicks while the bar has the keys
};

}  // namespace platform::qt
