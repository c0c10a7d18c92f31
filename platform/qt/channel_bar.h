// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <optional>

namespace platform::qt {

// A horizontal scroll bar whose keys move it as a desktop user expects: Left, Up and Page Up
// towards 0, Right, Down and Page Down towards 255. QScrollBar alone inverts one pair or the
// other.
// It offers no context menu: QScrollBar's own is in English. The bar with the focus wears a
// frame in the highlight colour, since some styles (Fusion among them) draw no focus at all.
class ChannelBar : public QScrollBar {
 public:
  explicit ChannelBar(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  // A step repaints where the handle was and where it is, not the whole bar.
  void sliderChange(SliderChange change) override;

 private:
  QRect handleAt(QStyleOptionSlider option, int position) const;
  // A step lays the bar drawn once without its handle, and its handle drawn once, where the
  // handle now is, rather than have the style draw them again. False where that would not
  // give what the style draws, the handle elsewhere included.
  bool drawKept(QPainter& painter, const QStyleOptionSlider& option);
  void keep(const QStyleOptionSlider& option);
  void lay(QPainter& painter, const QStyleOptionSlider& option) const;
  struct Kept {
    QImage groove, handle;
    QPoint handleAt;       // the handle's image against the handle's rectangle
    int from = 0, to = 0;  // the positions it may be laid at
    QRegion arrows;
    QStyleOptionSlider option;
    const QStyle* style = nullptr;
    bool usable = false;
  };
  std::optional<Kept> kept_;

  std::optional<int> handled_;  // the position the last paint request was made for
};

// The colour of a focus frame drawn on a widget of this palette: the highlight colour where
// it stands out from the window 3:1 or more, as a focus indicator must, else the window's
// text colour (dark palettes often pair a dark highlight with a dark window).
QColor FocusFrameColour(const QPalette& palette);
// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// Draws the focus frame along the inside of the widget's edge, `inset` pixels in.
void DrawFocusFrame(QWidget* widget, int inset);
// The same with a painter already open on the widget, as it was opened.
void DrawFocusFrame(QPainter& painter, const QWidget* widget, int inset);

}  // namespace platform::qt
