// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/menu_bar.h"

#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QShortcut>
#include <QStyleOptionMenuItem>

#include "platform/qt/qt_accessible.h"

namespace platform::qt {

// A click anywhere else in the window ends the mode, as Escape does; one on a control that
// takes the focus gives it to that control instead. Not the bar's own event filter: Qt
// installs and removes that one on the application as Alt goes down and up.
class MenuBar::ClickWatcher : public QObject {
 public:
  explicit ClickWatcher(MenuBar* bar) : QObject(bar), bar_(bar) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget != bar_ && !bar_->isAncestorOf(widget) && widget->window() == bar_->window()) {
        bar_->giveBack();
      }
    }
    return false;
  }

 private:
  MenuBar* bar_;
};

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent), clicks_(new ClickWatcher(this)) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now != this && now->window() == window() && !qobject_cast<QMenu*>(now)) {
      holder_ = now;
    }
  });
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, &MenuBar::openFirst);
}

void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  // The bar holds the focus only in its keyboard mode.
  if (hasFocus() && action && action == activeAction()) {
    option->state |= QStyle::State_Selected | QStyle::State_Sunken;
  }
}

void MenuBar::actionEvent(QActionEvent* event) {
  QMenuBar::actionEvent(event);
  // A menu reports its command before the command's own handlers run: the control has the
  // keys again by the time the command's result is said.
  if (QMenu* menu = event->type() == QEvent::ActionAdded ? event->action()->menu() : nullptr) {
    connect(menu, &QMenu::triggered, this, &MenuBar::giveBack, Qt::UniqueConnection);
  }
}

void MenuBar::focusInEvent(QFocusEvent* event) {
  QMenuBar::focusInEvent(event);
  qApp->installEventFilter(clicks_);
}

void MenuBar::focusOutEvent(QFocusEvent* event) {
  qApp->removeEventFilter(clicks_);
  QMenuBar::focusOutEvent(event);
  update();
}

void MenuBar::giveBack() {
  QWidget* focus = QApplication::focusWidget();
  if (!holder_) {
    return;
  }
  if (!focus || focus == this || qobject_cast<QMenu*>(focus)) {
    holder_->setFocus(Qt::MenuBarFocusReason);
  } else if (focus == holder_) {
    // A menu opened without the focus leaving the control (F10) closes without Qt telling
    // a screen reader that the control has it again: its words would go to the menu entry.
    TellScreenReaderFocus(holder_);
  }
}

void MenuBar::openFirst() {
  for (QAction* action : actions()) {
    if (action->isVisible() && action->isEnabled() && action->menu()) {
      setActiveAction(action);
      // Open as its access key opens it, with its first entry marked.
      for (QAction* entry : action->menu()->actions()) {
        if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
          action->menu()->setActiveAction(entry);
          break;
        }
      }
      return;
    }
  }
}

}  // namespace platform::qt
