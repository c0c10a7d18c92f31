// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_accessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>

#include "platform/qt/channel_bar.h"
#include "platform/qt/plain_label.h"

namespace platform::qt {

namespace {

// Qt's own interface calls a scroll bar a scroll bar, and a screen reader then speaks a
// percentage of a document instead of a channel value.
class AccessibleChannelBar : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleChannelBar(ChannelBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) {
      return QString::number(bar()->value());
    }
    return QAccessibleWidget::text(type);
  }

  QVariant currentValue() const override { return bar()->value(); }
  // As a move of the user's own, so that a start-up paste answering late cannot undo it.
  void setCurrentValue(const QVariant& value) override {
    bar()->setSliderPosition(value.toInt());
    bar()->triggerAction(QAbstractSlider::SliderMove);
  }
  QVariant maximumValue() const override { return bar()->maximum(); }
  QVariant minimumValue() const override { return bar()->minimum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }

 private:
  QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

// A click on the summary line copies it; a screen reader has no pointer to click with.
class AccessibleSummaryLine : public QAccessibleWidget {
 public:
  explicit AccessibleSummaryLine(ClickableLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return label()->text();
    }
    return QAccessibleWidget::text(type);
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      emit label()->clicked();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* Create(const QString&, QObject* object) {
  // ChannelBar has no meta-object of its own, so Qt offers it under QScrollBar's name.
  if (auto* bar = dynamic_cast<ChannelBar*>(object)) {
    return new AccessibleChannelBar(bar);
  }
  if (auto* label = qobject_cast<ClickableLabel*>(object)) {
    return new AccessibleSummaryLine(label);
  }
  return nullptr;
}

// Names or describes a label by one colour of its palette, whoever sets that colour.
class ColourText : public QObject {
 public:
  using Setter = void (QWidget::*)(const QString&);
  using Getter = QString (QWidget::*)() const;

  ColourText(QLabel* label, QPalette::ColorRole role, QString prefix, Getter get, Setter set)
      : QObject(label), role_(role), prefix_(std::move(prefix)), get_(get), set_(set) {
    label->installEventFilter(this);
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
      QAccessibleEvent change(watched, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&change);
    }
    return false;
  }
};

class CheckAnnouncer : public QObject {
 public:
  explicit CheckAnnouncer(QAction* action) : QObject(action), announced_(action->isChecked()) {
    connect(action, &QAction::toggled, this, [this] {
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
    checked.checked = true;
    QAccessibleStateChangeEvent change(action, checked);
    QAccessible::updateAccessibility(&change);
  }

  bool announced_;
};

}  // namespace

void InstallAccessibleFactory() {
  QAccessible::installFactory(&Create);
}

void NameByBackground(QLabel* swatch, const QString& prefix) {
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
