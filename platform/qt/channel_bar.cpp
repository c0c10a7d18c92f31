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

namespace {

// Whether two options draw the same bar but for the handle's place.
bool SameBar(const QStyleOptionSlider& a, const QStyleOptionSlider& b) {
  return a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
         a.palette.cacheKey() == b.palette.cacheKey() && a.minimum == b.minimum &&
         a.maximum == b.maximum && a.pageStep == b.pageStep && a.singleStep == b.singleStep &&
         a.orientation == b.orientation && a.upsideDown == b.upsideDown &&
         a.subControls == b.subControls && a.activeSubControls == b.activeSubControls;
}

QStyleOptionSlider At(QStyleOptionSlider option, int position) {
  option.sliderPosition = position;
  option.sliderValue = position;
  return option;
}

}  // namespace

void ChannelBar::paintEvent(QPaintEvent* event) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  // A step repaints where the handle went, away from the arrows: the style need not draw
  // them only to have them clipped. With the pointer on the bar or a button held, Qt's
  // own paint, which knows what is hovered or pressed.
  const bool pointer = underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton;
  QStyleOptionSlider bare = option;
  bare.subControls = QStyle::SC_All & ~(QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine);
  bare.activeSubControls = QStyle::SC_None;
  // For a bar like the last one the kept pictures know where the arrows are.
  const auto arrowsTouched = [&] {
    if (kept_ && kept_->style == style() && SameBar(kept_->option, bare)) {
      return event->region().intersects(kept_->arrows);
    }
    for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
      if (event->region().intersects(
              style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, this))) {
        return true;
      }
    }
    return false;
  };
  if (pointer || arrowsTouched()) {
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
      DrawFocusFrame(this, 0);
    }
    return;
  }
  QPainter painter(this);
  if (!drawKept(painter, bare)) {
    // The style may leave the painter otherwise than it found it; the frame wants it as
    // it was opened.
    painter.save();
    style()->drawComplexControl(QStyle::CC_ScrollBar, &bare, &painter, this);
    painter.restore();
  }
  if (hasFocus()) {
    DrawFocusFrame(painter, this, 0);
  }
}

bool ChannelBar::drawKept(QPainter& painter, const QStyleOptionSlider& option) {
  if (painter.device()->devicePixelRatioF() != 1) {
    return false;
  }
  if (!kept_ || kept_->style != style() || !SameBar(kept_->option, option)) {
    keep(option);
  }
  if (!kept_->usable || option.sliderPosition < kept_->from || option.sliderPosition > kept_->to) {
    return false;
  }
  lay(painter, option);
  return true;
}

void ChannelBar::lay(QPainter& painter, const QStyleOptionSlider& option) const {
  painter.drawImage(QPoint(0, 0), kept_->groove);
  const QRect handle =
      style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  painter.drawImage(handle.topLeft() + kept_->handleAt, kept_->handle);
}

void ChannelBar::keep(const QStyleOptionSlider& option) {
  kept_.emplace();
  kept_->option = option;
  kept_->style = style();
  for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
    kept_->arrows += style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, this);
  }
  const auto draw = [this](QImage& image, const QStyleOptionSlider& at) {
    QPainter painter(&image);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &at, &painter, this);
  };
  const auto clear = [this] {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  };
  QStyleOptionSlider bare = option;
  bare.subControls &= ~QStyle::SC_ScrollBarSlider;
  kept_->groove = clear();
  draw(kept_->groove, bare);
  // The handle taken from the middle, clear of the arrows.
  const QStyleOptionSlider middle = At(option, (option.minimum + option.maximum) / 2);
  QImage whole = clear();
  draw(whole, middle);
  // Fusion draws the handle's outline a pixel past its rectangle.
  const QRect handle =
      style()->subControlRect(QStyle::CC_ScrollBar, &middle, QStyle::SC_ScrollBarSlider, this);
  const QRect around = handle.adjusted(-2, -2, 2, 2) & rect();
  kept_->handle = whole.copy(around);
  kept_->handleAt = around.topLeft() - handle.topLeft();
  // Around the handle, only what its outline inks: the rest is the groove's, which differs
  // next to the arrows.
  for (int y = 0; y < around.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(kept_->handle.scanLine(y));
    const auto* groove = reinterpret_cast<const QRgb*>(kept_->groove.constScanLine(around.y() + y));
    for (int x = 0; x < around.width(); ++x) {
      if (!handle.contains(around.x() + x, around.y() + y) && line[x] == groove[around.x() + x]) {
        line[x] = 0;
      }
    }
  }
  // Next to the arrows a groove's edge may show through the handle's corners: only where the
  // handle keeps a few pixels away from them. Where the groove or the handle's looks change
  // along the bar, the kept pictures do not give what the style draws; try at either end of
  // that stretch and between.
  const QRect groove =
      style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
  const auto slider = [this, &option](int position) {
    const QStyleOptionSlider at = At(option, position);
    return style()->subControlRect(QStyle::CC_ScrollBar, &at, QStyle::SC_ScrollBarSlider, this);
  };
  constexpr int kClear = 6;
  int low = option.minimum, high = option.maximum;
  while (low < high) {  // the first position clear of the left end
    const int mid = low + (high - low) / 2;
    if (slider(mid).left() - groove.left() >= kClear) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  kept_->from = low;
  low = option.minimum, high = option.maximum;
  while (low < high) {  // the last position clear of the right end
    const int mid = low + (high - low + 1) / 2;
    if (groove.right() - slider(mid).right() >= kClear) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  kept_->to = low;
  kept_->usable = kept_->from < kept_->to;
  for (const int position : {kept_->from, kept_->to, kept_->from + (kept_->to - kept_->from) / 4}) {
    if (!kept_->usable) {
      break;
    }
    const QStyleOptionSlider at = At(option, position);
    const auto canvas = [this] {
      // Opaque, as what lies behind a bar is, so that translucent pixels blend as there.
      QImage image(size(), QImage::Format_RGB32);
      image.fill(QColor(0x5A, 0xA5, 0x3C));
      return image;
    };
    QImage straight = canvas(), laid = canvas();
    draw(straight, at);
    {
      QPainter painter(&laid);
      lay(painter, at);
    }
    if (straight != laid) {
      kept_->usable = false;
      kept_->groove = kept_->handle = QImage();
      return;
    }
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
  DrawFocusFrame(painter, widget, inset);
}

void DrawFocusFrame(QPainter& painter, const QWidget* widget, int inset) {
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
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect from = handleAt(option, *was), to = handleAt(option, *handled_);
    // Side by side, as after an arrow step, the two make one rectangle.
    if (from.intersects(to) && from.top() == to.top() && from.height() == to.height()) {
      update(from | to);
    } else {
      update(from);
      update(to);
    }
  }
}

QRect ChannelBar::handleAt(QStyleOptionSlider option, int position) const {
  option.sliderPosition = position;
  option.sliderValue = position;
  // Fusion draws the handle's outline a pixel past its rectangle.
  return style()
      ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this)
      .adjusted(-2, -2, 2, 2);
}

}  // namespace platform::qt
