// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_controls.h"

namespace platform::qt {

QColor ToQColor(PackedColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void QtSlider::setChangeHandler(std::function<void()> handler) {
  QObject::disconnect(connection_);
  if (handler) {
    connection_ = QObject::connect(bar_, &QScrollBar::valueChanged, bar_,
                                   [handler = std::move(handler)](int) { handler(); });
  }
}

void QtSlider::setPageStep(int step) {
  if (bar_->pageStep() != step) {
    bar_->setPageStep(step);
  }
}

void QtSlider::setArrowStep(int step) {
  if (bar_->singleStep() != step) {
    bar_->setSingleStep(step);
  }
}

void QtSlider::redraw() {
  // Every refresh redraws all three bars; only the one that changed needs the paint. A new
  // position alone the bar has asked for itself, for the part the handle moved over.
  const Drawn now = state();
  if (now.page != drawn_.page || now.arrow != drawn_.arrow) {
    bar_->update();
  }
  drawn_ = now;
}

void QtLabel::setCaption(const std::string& caption) {
  const QString text = QString::fromStdString(caption);
  if (label_->text() != text) {
    label_->setText(text);
  }
}

namespace {

// Whether the label has this colour of its own in every state, not merely inherited.
bool Holds(const QLabel* label, QPalette::ColorRole role, const QColor& color) {
  const QPalette& palette = label->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (!palette.isBrushSet(group, role) || palette.color(group, role) != color) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A palette change repaints the label and everything drawn over it, so skip the unchanged.
void QtLabel::setBackColor(PackedColor color) {
  const QColor wanted = ToQColor(color);
  if (label_->autoFillBackground() && Holds(label_, QPalette::Window, wanted)) {
    return;
  }
  QPalette palette = label_->palette();
  palette.setColor(QPalette::Window, wanted);
  label_->setPalette(palette);
  label_->setAutoFillBackground(true);
}

void QtLabel::setForeColor(PackedColor color) {
  const QColor wanted = ToQColor(color);
  if (Holds(label_, QPalette::WindowText, wanted)) {
    return;
  }
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, wanted);
  label_->setPalette(palette);
}

}  // namespace platform::qt
