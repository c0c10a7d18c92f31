// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QTextLayout>

namespace platform::qt {

// A label of one line of plain text, in a plain one-pixel box or none, painted as QLabel
// paints it but without QLabel's repeated costs: laying out again a text that did not
// change (the sample text is painted with the swatch under it on every step), blending
// every glyph again where only what lies behind them changed, and stroking its box as a
// path. Anything else it leaves to QLabel.
class PlainLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // Draws the text in face, magnified scale times, rather than in font(): a size of a face
  // already open costs a font match of its own, before anything can be drawn in it.
  void setMagnified(const QFont& face, qreal scale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont face_;
  qreal scale_ = 1;
  bool paintsItself() const;
  void drawBox(QPainter& painter) const;
  QRect textArea(int align) const;
  bool layOut(const QRect& area, int align);
  void drawText(QPainter& painter, bool relaid);
  void drawLayout(QPainter& painter) const;

  QTextLayout layout_;
  QString laidText_;
  QFont laidFont_;
  QRect laidRect_;
  int laidAlignment_ = 0;
  QPointF origin_;
  // The text once more in the same ink, alone on a clear image of the label's size, for
  // a text painted twice alike: laid over what is behind it, it gives the same pixels as
  // its glyphs. Null while not known to, or not yet made.
  QImage ink_;
  QBrush inkBrush_;
  qreal inkRatio_ = 0;
  bool inkTried_ = false;
  bool makeInk(const QBrush& brush, qreal ratio);
};

// A label that reports a click: a press and a release of the left button on it, or Space or
// Return while it has the focus, when it wears the focus frame.
class ClickableLabel : public PlainLabel {
  Q_OBJECT

 public:
  using PlainLabel::PlainLabel;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace platform::qt
