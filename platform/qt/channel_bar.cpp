// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/channel_bar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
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
  QStyleOptionSlider option;
  initStyleOption(&option);
  // A step repaints where the handle went, away from the arrows: the style need not draw
  // them only to have them clipped. With the pointer on the bar or a button held, Qt's
  // own paint, which knows what is hovered or pressed.
  const QStyle::SubControls arrows = QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
  const auto touches = [&](QStyle::SubControl part) {
    return event->region().intersects(
        style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this));
  };
  if (underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton ||
      touches(QStyle::SC_ScrollBarAddLine) || touches(QStyle::SC_ScrollBarSubLine)) {
    QScrollBar::paintEvent(event);
  } else {
    QPainter painter(this);
    option.subControls = QStyle::SC_All & ~arrows;
    option.activeSubControls = QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
  }
  if (hasFocus()) {
    DrawFocusFrame(this, 0);
  }
}

namespace {

// WCAG's relative luminance.
double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusFrameColour(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor highlight = palette.color(QPalette::Highlight);
  if (ContrastRatio(highlight, window) >= 3.0) {
    return highlight;
  }
  const QColor text = palette.color(QPalette::WindowText);
  if (ContrastRatio(text, window) >= 3.0) {
    return text;
  }
  return ContrastRatio(Qt::black, window) >= ContrastRatio(Qt::white, window) ? QColor(Qt::black)
                                                                              : QColor(Qt::white);
}

void DrawFocusFrame(QWidget* widget, int inset) {
  QPainter painter(widget);
  const QColor colour = FocusFrameColour(widget->palette());
  // Two pixels wide, as four bands: the same pixels as a 2 pixel pen at every scale, and a
  // step of the focused bar no longer strokes a whole outline only to have it clipped.
  const QRect r = widget->rect().adjusted(inset, inset, -inset, -inset);
  painter.fillRect(r.left(), r.top(), r.width(), 2, colour);
  painter.fillRect(r.left(), r.bottom() - 1, r.width(), 2, colour);
  painter.fillRect(r.left(), r.top() + 2, 2, r.height() - 4, colour);
  painter.fillRect(r.right() - 1, r.top() + 2, 2, r.height() - 4, colour);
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
