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

void PlainLabel::setMagnified(const QFont& face, qreal scale) {
  face_ = face;
  scale_ = scale;
  laidText_.clear();
  update();
}

void PlainLabel::drawLayout(QPainter& painter) const {
  if (scale_ == 1) {
    layout_.draw(&painter, origin_);
    return;
  }
  painter.save();
  painter.translate(origin_);
  painter.scale(scale_, scale_);
  layout_.draw(&painter, QPointF());
  painter.restore();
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
  if (!paintsItself()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (frameShape() == QFrame::Box) {
    drawBox(painter);
  }
  if (text().isEmpty()) {
    return;
  }
  const int align = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  const bool relaid = layOut(textArea(align), align);
  drawText(painter, relaid);
}

// A plain box or no frame around one line of plain text, or nothing: what this label
// draws itself. Selectable text, a shortcut, wrapping, right-to-left text and pictures are
// QLabel's own business.
bool PlainLabel::paintsItself() const {
  const bool box = frameShape() == QFrame::Box && frameShadow() == QFrame::Plain &&
                   lineWidth() == 1 && frameRect() == rect();
  const bool rich =
      textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
  const bool plainText =
      text().isEmpty() || (!wordWrap() && !rich && !buddy() && isEnabled() &&
                           !(textInteractionFlags() & Qt::TextEditorInteraction) &&
                           !text().isRightToLeft() && layoutDirection() == Qt::LeftToRight);
  // Setting a text clears a picture and the other way round, so only an empty label can
  // hold one (asking for a picture copies it, an empty one included).
  const bool image = text().isEmpty() && (!pixmap().isNull() || movie() || !picture().isNull());
  return (box || frameShape() == QFrame::NoFrame) && plainText && !image;
}

void PlainLabel::drawBox(QPainter& painter) const {
  const QColor ink = palette().windowText().color();
  const QRect r = rect();
  painter.fillRect(r.left(), r.top(), r.width(), 1, ink);
  painter.fillRect(r.left(), r.bottom(), r.width(), 1, ink);
  painter.fillRect(r.left(), r.top(), 1, r.height(), ink);
  painter.fillRect(r.right(), r.top(), 1, r.height(), ink);
}

// Where the text goes: inside the margins and QLabel's own indent, half an x inside a
// frame unless told otherwise.
QRect PlainLabel::textArea(int align) const {
  QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int inset = indent();
  if (inset < 0 && frameWidth() > 0) {
    const int x =
        scale_ == 1
            ? fontMetrics().horizontalAdvance(QLatin1Char('x'))
            : qRound(QFontMetricsF(face_, this).horizontalAdvance(QLatin1Char('x')) * scale_);
    inset = x / 2 - margin();
  }
  if (inset > 0) {
    area.adjust(align & Qt::AlignLeft ? inset : 0, align & Qt::AlignTop ? inset : 0,
                align & Qt::AlignRight ? -inset : 0, align & Qt::AlignBottom ? -inset : 0);
  }
  return area;
}

// Lays the line out in `area` unless it lies there already; true where it was laid anew.
bool PlainLabel::layOut(const QRect& area, int align) {
  if (text() == laidText_ && font() == laidFont_ && area == laidRect_ && align == laidAlignment_) {
    return false;
  }
  // The layout QPainter::drawText makes of one unwrapped line, kept.
  layout_.setText(text());
  layout_.setFont(scale_ == 1 ? QFont(font(), this) : QFont(face_, this));
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(layoutDirection());
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  line.setLineWidth(0x01000000);
  // Magnified, the layout's units are the face's; the box's stay the label's pixels.
  const qreal top = qCeil(QFontMetricsF(scale_ == 1 ? font() : face_, this).leading() * scale_);
  line.setPosition(QPointF(0, top / scale_));
  layout_.endLayout();
  const qreal height = top + (line.ascent() + line.descent()) * scale_;
  const qreal advance = line.horizontalAdvance() * scale_;
  qreal x = 0, y = 0;
  if (align & Qt::AlignBottom) {
    y = area.height() - height;
  } else if (align & Qt::AlignVCenter) {
    y = (area.height() - height) / 2;
  }
  if (align & Qt::AlignRight) {
    x = area.width() - advance;
  } else if (align & Qt::AlignHCenter) {
    x = (area.width() - advance) / 2;
  }
  origin_ = QPointF(area.x() + x, area.y() + y);
  laidText_ = text();
  laidFont_ = font();
  laidRect_ = area;
  laidAlignment_ = align;
  return true;
}

// The laid-out line in the label's colour: from the ink kept of it once it has been drawn
// alike twice, else drawn afresh.
void PlainLabel::drawText(QPainter& painter, bool relaid) {
  const QBrush brush = palette().brush(foregroundRole());
  const qreal ratio = painter.device()->devicePixelRatioF();
  if (relaid || brush != inkBrush_ || ratio != inkRatio_) {
    ink_ = QImage();
    inkTried_ = false;
    inkBrush_ = brush;
    inkRatio_ = ratio;
  } else if (!inkTried_) {
    // The second paint alike: from now on, the text most likely stays as it is.
    inkTried_ = true;
    if (!makeInk(brush, ratio)) {
      ink_ = QImage();
    }
  }
  if (!ink_.isNull()) {
    painter.drawImage(QPoint(0, 0), ink_);
    return;
  }
  painter.setPen(QPen(brush, painter.pen().widthF()));
  drawLayout(painter);
}

bool PlainLabel::makeInk(const QBrush& brush, qreal ratio) {
  if (brush.style() != Qt::SolidPattern || !brush.isOpaque() || !brush.transform().isIdentity()) {
    return false;
  }
  const auto draw = [this, &brush, ratio](QImage& image) {
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setPen(QPen(brush, 0));
    drawLayout(painter);
  };
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  ink_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  ink_.fill(Qt::transparent);
  draw(ink_);
  // Glyphs blend into what lies behind them as the image does only where each pixel's
  // coverage comes from one glyph and the glyphs are grey, not split into the screen's
  // colour channels; a text drawn straight and one laid over as the image must agree.
  QImage straight(pixels, QImage::Format_RGB32);
  straight.fill(QColor(0x5A, 0xA5, 0x3C));
  QImage laid = straight;
  draw(straight);
  laid.setDevicePixelRatio(ratio);
  {
    QPainter painter(&laid);
    painter.drawImage(QPoint(0, 0), ink_);
  }
  return straight == laid;
}

}  // namespace platform::qt
