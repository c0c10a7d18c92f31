// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The controls of platform/controls.h over real Qt widgets. Each adapter borrows its widget;
// the window owns the widgets.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/controls.h"

namespace platform::qt {

inline constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) {
  return twips / kTwipsPerPixel;
}

QColor ToQColor(PackedColor color);

class QtSlider : public Slider {
 public:
  explicit QtSlider(QScrollBar* bar) : bar_(bar) {}
  int position() const override { return bar_->value(); }
  void setPosition(int position) override { bar_->setValue(position); }
  // Qt repaints a bar on every step change, even to the step it has.
  void setPageStep(int step) override;
  void setArrowStep(int step) override;
  // Qt coalesces paints; the bar is painted before the next input event is handled.
  void redraw() override;
  void setChangeHandler(std::function<void()> handler) override;

 private:
  struct Drawn {
    int position, page, arrow;
    bool operator==(const Drawn&) const = default;
  };
  Drawn state() const { return {bar_->value(), bar_->pageStep(), bar_->singleStep()}; }

  QScrollBar* bar_;
  QMetaObject::Connection connection_;
  Drawn drawn_{-1, -1, -1};
};

class QtLabel : public Label {
 public:
  explicit QtLabel(QLabel* label) : label_(label) {}
  std::string caption() const override { return label_->text().toStdString(); }
  void setCaption(const std::string& caption) override;
  void setBackColor(PackedColor color) override;
  void setForeColor(PackedColor color) override;

 private:
  QLabel* label_;
};

class QtMenuEntry : public MenuEntry {
 public:
  explicit QtMenuEntry(QAction* action) : action_(action) {}
  bool checked() const override { return action_->isChecked(); }
  void setChecked(bool checked) override { action_->setChecked(checked); }

 private:
  QAction* action_;
};

// Fixes the window's outer size, menu bar included, as equal minimum and maximum size hints,
// so that a window manager offers no resizing, maximizing or tiling; and asks for that size
// again when one resizes the window all the same.
class QtWindow : public Window {
 public:
  explicit QtWindow(QMainWindow* window);
  ~QtWindow() override;
  void setCaption(const std::string& caption) override;
  WindowState state() const override;
  void setClientSize(int widthTwips, int heightTwips) override;

 private:
  class Reports;
  void watchReports();
  void request();
  void recheck();

  QMainWindow* window_;
  QSize pinned_;
  // The size the window system last reported, once the window is on the screen.
  QSize reported_;
  std::unique_ptr<Reports> reports_;
  QPointer<QWindow> watched_;
  QTimer recheck_;
  int rechecksLeft_ = 0;
};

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
};

// A label of one line of plain text, in a plain one-pixel box or none, painted as QLabel
// paints it but without QLabel's repeated costs: laying out again a text that did not
// change (the sample text is painted with the swatch under it on every step), and
// stroking its box as a path. Anything else it leaves to QLabel.
class PlainLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTextLayout layout_;
  QString laidText_;
  QFont laidFont_;
  QRect laidRect_;
  int laidAlignment_ = 0;
  QPointF origin_;
};

// A label that reports a click: a press and a release of the left button on it.
class ClickableLabel : public PlainLabel {
  Q_OBJECT

 public:
  using PlainLabel::PlainLabel;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace platform::qt
