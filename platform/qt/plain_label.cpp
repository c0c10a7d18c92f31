// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/plain_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include "platform/qt/channel_bar.h"

namespace platform::qt {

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

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      emit clicked();
      return;
    default:
      PlainLabel::keyPressEvent(event);
  }
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
  PlainLabel::paintEvent(event);
  if (hasFocus()) {
    // Inside the box, which is in the text colour.
    DrawFocusFrame(this, frameWidth());
  }
}

void PlainLabel::paintEvent(QPaintEvent* event) {
  const bool box = frameShape() == QFrame::Box && frameShadow() == QFrame::Plain &&
                   lineWidth() == 1 && frameRect() == rect();
  const bool rich =
      textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
  // Selectable text, a shortcut, wrapping or right-to-left text: QLabel's own business.
  const bool plainText =
      text().isEmpty() || (!wordWrap() && !rich && !buddy() && isEnabled() &&
                           !(textInteractionFlags() & Qt::TextEditorInteraction) &&
                           !text().isRightToLeft() && layoutDirection() == Qt::LeftToRight);
  if (!(box || frameShape() == QFrame::NoFrame) || !plainText || !pixmap().isNull() || movie() ||
      !picture().isNull()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (box) {
    const QColor ink = palette().windowText().color();
    const QRect r = rect();
    painter.fillRect(r.left(), r.top(), r.width(), 1, ink);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, ink);
    painter.fillRect(r.left(), r.top(), 1, r.height(), ink);
    painter.fillRect(r.right(), r.top(), 1, r.height(), ink);
  }
  if (text().isEmpty()) {
    return;
  }
  QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const int align = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  // QLabel's own indent: half an x inside a frame, unless told otherwise.
  int inset = indent();
  if (inset < 0 && frameWidth() > 0) {
    inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
  }
  if (inset > 0) {
    area.adjust(align & Qt::AlignLeft ? inset : 0, align & Qt::AlignTop ? inset : 0,
                align & Qt::AlignRight ? -inset : 0, align & Qt::AlignBottom ? -inset : 0);
  }
  if (text() != laidText_ || font() != laidFont_ || area != laidRect_ || align != laidAlignment_) {
    // The layout QPainter::drawText makes of one unwrapped line, kept.
    layout_.setText(text());
    layout_.setFont(QFont(font(), this));
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(layoutDirection());
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    line.setLineWidth(0x01000000);
    const qreal top = qCeil(QFontMetricsF(font(), this).leading());
    line.setPosition(QPointF(0, top));
    layout_.endLayout();
    const qreal height = top + line.ascent() + line.descent();
    qreal x = 0, y = 0;
    if (align & Qt::AlignBottom) {
      y = area.height() - height;
    } else if (align & Qt::AlignVCenter) {
      y = (area.height() - height) / 2;
    }
    if (align & Qt::AlignRight) {
      x = area.width() - line.horizontalAdvance();
    } else if (align & Qt::AlignHCenter) {
      x = (area.width() - line.horizontalAdvance()) / 2;
    }
    origin_ = QPointF(area.x() + x, area.y() + y);
    laidText_ = text();
    laidFont_ = font();
    laidRect_ = area;
    laidAlignment_ = align;
  }
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  layout_.draw(&painter, origin_);
}

}  // namespace platform::qt
