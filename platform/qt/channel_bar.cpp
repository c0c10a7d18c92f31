// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/channel_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <utility>

namespace platform::qt {

ChannelBar::ChannelBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setContextMenuPolicy(Qt::PreventContextMenu);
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
  // Without tracking, Qt repaints the whole bar as the handle moves, before the value
  // follows; a key moves both at once, so the bar may repaint only where the handle went.
  const bool tracking = hasTracking();
  setTracking(true);
  triggerAction(action);
  setTracking(tracking);
  event->accept();
}

void ChannelBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) {
    return;
  }
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// The arrows grey out at either end, so a step to or from an end repaints the whole bar, as
// does any change but the position's. A drag moves the handle without telling, so while the
// handle is held the last position asked for may not be the one shown.
void ChannelBar::sliderChange(SliderChange change) {
  const std::optional<int> was = std::exchange(handled_, sliderPosition());
  const auto atEnd = [this](int position) {
    return position == minimum() || position == maximum();
  };
  if (change != SliderValueChange || isSliderDown() || !was || atEnd(*was) || atEnd(*handled_)) {
    QScrollBar::sliderChange(change);
    return;
  }
  if (*was != *handled_) {
    update(handleAt(*was));
    update(handleAt(*handled_));
  }
}

QRect ChannelBar::handleAt(int position) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition = position;
  option.sliderValue = position;
  // Fusion draws the handle's outline a pixel past its rectangle.
  return style()
      ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this)
      .adjusted(-2, -2, 2, 2);
}

}  // namespace platform::qt
