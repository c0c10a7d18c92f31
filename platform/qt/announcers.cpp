// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QLabel>

#include "platform/qt/qt_accessible.h"

namespace platform::qt {

namespace {

// Names or describes a label by one colour of its palette, whoever sets that colour.
class ColourText : public QObject {
 public:
  using Setter = void (QWidget::*)(const QString&);
  using Getter = QString (QWidget::*)() const;

  // The label owns this object as its parent, so nothing else need hold it and its filter goes
  // when the label does.
  ColourText(QLabel* label, QPalette::ColorRole role, QString prefix, Getter get, Setter set)
      : QObject(label), role_(role), prefix_(std::move(prefix)), get_(get), set_(set) {
    label->installEventFilter(this);
    // Sets the text for the colour the label already has, since no palette change need follow.
    update(label);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) {
      update(static_cast<QLabel*>(watched));
    }
    return false;
  }

 private:
  void update(QLabel* label) {
    // name() gives the colour as #rrggbb: with the prefix "Text", #1a2b3c becomes "Text 1A2B3C".
    const QString text = prefix_ + u' ' + label->palette().color(role_).name().mid(1).toUpper();
    // A colour that stayed is no news to a screen reader.
    if ((label->*get_)() != text) {
      (label->*set_)(text);
    }
  }

  QPalette::ColorRole role_;
  QString prefix_;
  Getter get_;
  Setter set_;
};

class TitleAnnouncer : public QObject {
 public:
  explicit TitleAnnouncer(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends this only when the title really changed.
    if (event->type() == QEvent::WindowTitleChange) {
      // The filter sits on the window alone, so watched is that window.
      QAccessibleEvent change(watched, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&change);
    }
    return false;
  }
};

// Tells of a check mark only when it differs from the one last told. Each toggle queues a call:
// off to on and back within one turn of the event loop queues two, and both find the old state and
// stay silent.
class CheckAnnouncer : public QObject {
 public:
  explicit CheckAnnouncer(QAction* action) : QObject(action), announced_(action->isChecked()) {
    connect(action, &QAction::toggled, this, [this] {
      // With this object as the receiver, a queued call is dropped if the action dies first.
      QMetaObject::invokeMethod(this, &CheckAnnouncer::announce, Qt::QueuedConnection);
    });
  }

 private:
  void announce() {
    auto* action = static_cast<QAction*>(parent());
    if (action->isChecked() == announced_) {
      return;
    }
    announced_ = action->isChecked();
    QAccessible::State checked;
    // The flag says which state changed, not its new value, so it is set for unchecking too.
    checked.checked = true;
    QAccessibleStateChangeEvent change(action, checked);
    QAccessible::updateAccessibility(&change);
  }

  bool announced_;
};

}  // namespace

void NameByBackground(QLabel* swatch, const QString& prefix) {
  // The role is read once, here: a later change of the label's background role is not followed.
  new ColourText(swatch, swatch->backgroundRole(), prefix, &QWidget::accessibleName,
                 &QWidget::setAccessibleName);
}

void DescribeByTextColour(QLabel* sample, const QString& prefix) {
  new ColourText(sample, sample->foregroundRole(), prefix, &QWidget::accessibleDescription,
                 &QWidget::setAccessibleDescription);
}

void AnnounceTitleChanges(QWidget* window) {
  new TitleAnnouncer(window);
}

void AnnounceCheckChanges(QAction* action) {
  new CheckAnnouncer(action);
}

}  // namespace platform::qt
