// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/accessible_controls.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>

#include "platform/qt/accessible_events.h"
#include "platform/qt/channel_bar.h"
#include "platform/qt/plain_label.h"
#include "platform/qt/qt_accessible.h"

namespace platform::qt {

namespace {

// What ReadValueAs gave a bar, kept with it.
class ValueText : public QObject {
 public:
  // The bar becomes the parent, so it deletes this object with itself and find() can reach it
  // among the children.
  ValueText(QScrollBar* bar, std::function<QString(int)> text)
      : QObject(bar), text_(std::move(text)) {}
  QString of(int value) const { return text_(value); }

  // Uses dynamic_cast because the class declares no Q_OBJECT, without which qobject_cast cannot
  // tell it apart. The first match wins.
  static const ValueText* find(const QScrollBar* bar) {
    for (const QObject* child : bar->children()) {
      if (auto* text = dynamic_cast<const ValueText*>(child)) {
        return text;
      }
    }
    return nullptr;
  }

 private:
  std::function<QString(int)> text_;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The value's text as the attribute "valuetext", which Orca 48 reads before it falls back
// to a share of the range.
class ValueTextAttribute : public QAccessibleAttributesInterface {
 public:
  explicit ValueTextAttribute(const QScrollBar* bar) : bar_(bar) {}

  // The result travels as a bare void*, so the cast to the exact base has to happen here, while
  // the type is still known.
  void* castTo(QAccessible::InterfaceType type) {
    return type == QAccessible::AttributesInterface
               ? static_cast<QAccessibleAttributesInterface*>(this)
               : nullptr;
  }

  // The key is offered only for a bar that was given a text; without one, a reader finds no
  // attribute to ask for.
  QList<QAccessible::Attribute> attributeKeys() const override {
    if (!ValueText::find(bar_)) {
      return {};
    }
    return {QAccessible::Attribute::Custom};
  }
  QVariant attributeValue(QAccessible::Attribute key) const override {
    const ValueText* text = ValueText::find(bar_);
    if (key != QAccessible::Attribute::Custom || !text) {
      return {};
    }
    // Qt expects the Custom attribute to be a hash of names and texts. The text is made at the
    // time of the query, so it follows the bar's current value.
    const QHash<QString, QString> custom{{QStringLiteral("valuetext"), text->of(bar_->value())}};
    return QVariant::fromValue(custom);
  }

 private:
  const QScrollBar* bar_;
};
#else
// Qt 6.4 passes no attributes on.
struct ValueTextAttribute {
  // Has the same constructor and castTo as the other branch, so AccessibleChannelBar needs no
  // condition of its own. The null result sends interface_cast on to QAccessibleWidget.
  explicit ValueTextAttribute(const QScrollBar*) {}
  void* castTo(QAccessible::InterfaceType) { return nullptr; }
};
#endif

// Qt's own interface calls a scroll bar a scroll bar, and a screen reader then speaks a
// percentage of a document instead of a channel value.
class AccessibleChannelBar : public QAccessibleWidget,
                             public QAccessibleValueInterface,
                             public ValueTextAttribute {
 public:
  explicit AccessibleChannelBar(ChannelBar* bar)
      : QAccessibleWidget(bar, QAccessible::Slider), ValueTextAttribute(bar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) {
      // With several bases the value interface lies at its own address inside the object;
      // returning plain `this` as void* would hand Qt the wrong one.
      return static_cast<QAccessibleValueInterface*>(this);
    }
    if (void* attributes = ValueTextAttribute::castTo(type)) {
      return attributes;
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) {
      // The bare number; the worded form goes out through the "valuetext" attribute.
      return QString::number(bar()->value());
    }
    return QAccessibleWidget::text(type);
  }

  QVariant currentValue() const override { return bar()->value(); }
  // As a move of the user's own, so that a start-up paste answering late cannot undo it.
  void setCurrentValue(const QVariant& value) override {
    // The position comes first because SliderMove makes the bar take its value from it. The bar
    // limits the position to its range, so a request above the maximum ends on the maximum.
    bar()->setSliderPosition(value.toInt());
    bar()->triggerAction(QAbstractSlider::SliderMove);
  }
  QVariant maximumValue() const override { return bar()->maximum(); }
  QVariant minimumValue() const override { return bar()->minimum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }

 private:
  // The cast holds because the constructor accepts nothing but a ChannelBar.
  QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

// A click on the summary line copies it: it is read as a button, named by its text, so that
// a screen reader says it can be pressed, and offers the press a pointer cannot give.
class AccessibleSummaryLine : public QAccessibleWidget {
 public:
  explicit AccessibleSummaryLine(ClickableLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {}

  QString text(QAccessible::Text type) const override {
    // A name set explicitly on the label takes precedence over its visible text.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return label()->text();
    }
    return QAccessibleWidget::text(type);
  }

  QStringList actionNames() const override {
    // Press is added in front of the widget's own actions, which stay available and are passed on
    // by doAction.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      // Raises the label's own signal, so whatever is connected to a click also runs for this
      // press.
      emit label()->clicked();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

// The property through which the Read functions below leave their mark for CreateAccessible and
// role() to find.
constexpr const char* kReadAs = "tintarReadAs";

QString ReadAs(const QObject* object) {
  // An object never marked has no such property, and the result is then an empty string.
  return object->property(kReadAs).toString();
}

// An entry of a menu. Qt's own reads a checkable one as a plain menu item, and a screen
// reader then says neither that it can be checked nor, while it is not, that it is not.
// Qt's menu knows only its own entries, so the menu is read here too.
class AccessibleMenuEntry : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleMenuEntry(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  bool isValid() const override { return action_ && menu_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    // A menu has no window handle until its native window has been created.
    return menu_ && menu_->windowHandle() ? menu_->windowHandle() : QAccessibleInterface::window();
  }
  QAccessibleInterface* parent() const override {
    return menu_ ? QAccessible::queryAccessibleInterface(menu_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text type) const override {
    if (!action_) {
      return {};
    }
    switch (type) {
      case QAccessible::Name: {
        QString name = action_->text();
        // The access key's mark is no part of the name.
        for (int i = 0; i < name.size(); ++i) {
          // The loop steps on after a removal and so skips the character that moved up. "&Edit"
          // becomes "Edit", and a doubled mark keeps one: "A && B" becomes "A & B".
          if (name[i] == u'&') {
            name.remove(i, 1);
          }
        }
        return name;
      }
      case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    // The geometry is relative to the menu, while accessibility rectangles are in screen
    // coordinates; only the corner needs mapping, the size stays.
    const QRect area = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(area.topLeft()), area.size());
  }

  QAccessible::Role role() const override {
    // An action that is gone also reads as a separator, so the code below can use the pointer.
    if (!action_ || action_->isSeparator()) {
      return QAccessible::Separator;
    }
    // Looked up at each call. An action without a mark stays a plain menu item, even if it is
    // checkable.
    const QString kind = ReadAs(action_);
    if (kind == QLatin1String("radio")) {
      return QAccessible::RadioButton;
    }
    return kind == QLatin1String("check") ? QAccessible::CheckBox : QAccessible::MenuItem;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = !action_->isSeparator();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    // The entry highlighted in the menu counts as the focused one.
    state.focused = menu_->activeAction() == action_;
    // While the menu is closed its entries are reported invisible, even though the actions
    // themselves are visible.
    state.invisible = !menu_->isVisible() || !action_->isVisible();
    state.disabled = action_->isSeparator() || !action_->isEnabled();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) {
      return {};
    }
    // Both names lead to the same trigger in doAction; toggle is offered only where there is a
    // check mark to change.
    return action_->isCheckable() ? QStringList{pressAction(), toggleAction()}
                                  : QStringList{pressAction()};
  }
  void doAction(const QString& name) override {
    // Testing against actionNames() turns away separators, which have no actions, and a toggle on
    // an entry that is not checkable.
    if (action_ && action_->isEnabled() && actionNames().contains(name)) {
      // Has the effect of choosing the entry by hand: a checkable action changes its mark as
      // usual, and the connected slots run.
      action_->trigger();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Neither object is owned. A QPointer becomes null when its object is destroyed, which is what
  // isValid() and the null tests rely on.
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

class AccessibleMenu : public QAccessibleWidget {
 public:
  explicit AccessibleMenu(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  // Separators and hidden actions are counted too, so that child() and indexOfChild() share the
  // index of the action list.
  int childCount() const override { return menu()->actions().size(); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    return index >= 0 && index < actions.size()
               ? QAccessible::queryAccessibleInterface(actions[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // An interface for something other than an action casts to null, which is not in the list, so
    // the answer is -1.
    return child ? menu()->actions().indexOf(qobject_cast<QAction*>(child->object())) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point arrives in screen coordinates and actionAt wants the menu's own. A separator is no
    // hit here, although child() does return it.
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action && !action->isSeparator() ? QAccessible::queryAccessibleInterface(action)
                                            : nullptr;
  }
  QString text(QAccessible::Text type) const override {
    const QString text = QAccessibleWidget::text(type);
    // The window title stands in only for a missing name; other empty texts stay empty.
    return text.isEmpty() && type == QAccessible::Name ? menu()->windowTitle() : text;
  }

  // The menu bar's entry that opens this menu.
  QAccessibleInterface* parent() const override {
    QAction* opener = menu()->menuAction();
    // The opening action may be attached to several objects; those that are not menu bars are
    // passed over.
    for (QObject* holder : opener->associatedObjects()) {
      auto* bar = qobject_cast<QMenuBar*>(holder);
      QAccessibleInterface* barInterface =
          bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
      if (barInterface) {
        const int index = bar->actions().indexOf(opener);
        // The bar's interface is asked for its child by the position of the opener in the bar's
        // action list.
        if (QAccessibleInterface* entry = barInterface->child(index)) {
          return entry;
        }
      }
    }
    // Reached by a menu that no menu bar opens, or whose bar gives no entry.
    return QAccessibleWidget::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

}  // namespace

// Chooses the interface by the object's type, ignoring the class name Qt passes. Null means the
// object is not handled here, and Qt goes on to its other factories.
QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
  // ChannelBar has no meta-object of its own, so Qt offers it under QScrollBar's name.
  if (auto* bar = dynamic_cast<ChannelBar*>(object)) {
    return new AccessibleChannelBar(bar);
  }
  if (auto* label = qobject_cast<ClickableLabel*>(object)) {
    return new AccessibleSummaryLine(label);
  }
  // Menus without a mark are left to Qt's own interface.
  if (auto* menu = qobject_cast<QMenu*>(object); menu && !ReadAs(menu).isEmpty()) {
    return new AccessibleMenu(menu);
  }
  if (auto* action = qobject_cast<QAction*>(object)) {
    // An action does not know its menu directly, so its holders are searched; the first marked
    // menu becomes the entry's parent. An action held by no marked menu is left to Qt.
    for (QObject* holder : action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && !ReadAs(menu).isEmpty()) {
        return new AccessibleMenuEntry(action, menu);
      }
    }
  }
  return nullptr;
}

// Has to run before the menu is first queried: Qt keeps the interface it once made for an object,
// so a later mark would not replace it. The entries depend on this mark as well.
void ReadMenu(QMenu* menu) {
  menu->setProperty(kReadAs, QStringLiteral("menu"));
}

void ReadAsCheckBox(QAction* action) {
  // Affects the role alone; whether the entry is checkable or checked is still read from the
  // action. It takes effect only in a menu marked by ReadMenu.
  action->setProperty(kReadAs, QStringLiteral("check"));
}

void ReadAsRadioButton(QAction* action) {
  action->setProperty(kReadAs, QStringLiteral("radio"));
}

void ReadValueAs(QScrollBar* bar, std::function<QString(int)> text) {
  // No pointer is kept, as the bar owns the new object. A second call on the same bar does not
  // replace the first text, since find() stops at the earlier child.
  new ValueText(bar, std::move(text));
}

}  // namespace platform::qt
