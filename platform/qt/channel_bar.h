// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QScrollBar>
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
  QRect handleAt(int position) const;

  std::optional<int> handled_;  // the position the last paint request was made for
};

}  // namespace platform::qt
