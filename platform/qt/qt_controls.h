// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The controls of platform/controls.h over real Qt widgets. Each adapter borrows its widget;
// the window owns the widgets.

#include <QAction>
#include <QLabel>
#include <QScrollBar>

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

}  // namespace platform::qt
