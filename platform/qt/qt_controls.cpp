// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_controls.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace platform::qt {

QColor ToQColor(PackedColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void QtSlider::setChangeHandler(std::function<void()> handler) {
  QObject::disconnect(connection_);
  if (handler) {
    connection_ = QObject::connect(bar_, &QScrollBar::valueChanged, bar_,
                                   [handler = std::move(handler)](int) { handler(); });
  }
}

void QtLabel::setCaption(const std::string& caption) {
  label_->setText(QString::fromStdString(caption));
}

void QtLabel::setBackColor(PackedColor color) {
  QPalette palette = label_->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  label_->setPalette(palette);
  label_->setAutoFillBackground(true);
}

void QtLabel::setForeColor(PackedColor color) {
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, ToQColor(color));
  label_->setPalette(palette);
}

void QtWindow::setCaption(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

WindowState QtWindow::state() const {
  const Qt::WindowStates states = window_->windowState();
  if (states & Qt::WindowMinimized) {
    return WindowState::Minimized;
  }
  if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    return WindowState::Maximized;
  }
  return WindowState::Normal;
}

void QtWindow::setClientSize(int widthTwips, int heightTwips) {
  const int menuHeight = window_->menuBar()->sizeHint().height();
  const QSize size(Pixels(widthTwips), Pixels(heightTwips) + menuHeight);
  // Asking for the size the window has would only start another round with the server.
  if (window_->size() != size) {
    window_->resize(size);
  }
}

void ChannelBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      action = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      action = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = SliderPageStepAdd;
      break;
    case Qt::Key_Home:
      action = SliderToMinimum;
      break;
    case Qt::Key_End:
      action = SliderToMaximum;
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  triggerAction(action);
  event->accept();
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) {
    emit clicked();
  }
}

}  // namespace platform::qt
