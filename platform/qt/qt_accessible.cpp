// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_accessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <vector>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

#include "platform/qt/channel_bar.h"
#include "platform/qt/plain_label.h"

namespace platform::qt {

namespace {

// What ReadValueAs gave a bar, kept with it.
class ValueText : public QObject {
 public:
  ValueText(QScrollBar* bar, std::function<QString(int)> text)
      : QObject(bar), text_(std::move(text)) {}
  QString of(int value) const { return text_(value); }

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

  void* castTo(QAccessible::InterfaceType type) {
    return type == QAccessible::AttributesInterface
               ? static_cast<QAccessibleAttributesInterface*>(this)
               : nullptr;
  }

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
    const QHash<QString, QString> custom{{QStringLiteral("valuetext"), text->of(bar_->value())}};
    return QVariant::fromValue(custom);
  }

 private:
  const QScrollBar* bar_;
};
#else
// Qt 6.4 passes no attributes on.
struct ValueTextAttribute {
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
      return static_cast<QAccessibleValueInterface*>(this);
    }
    if (void* attributes = ValueTextAttribute::castTo(type)) {
      return attributes;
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

// A click on the summary line copies it: it is read as a button, named by its text, so that
// a screen reader says it can be pressed, and offers the press a pointer cannot give.
class AccessibleSummaryLine : public QAccessibleWidget {
 public:
  explicit AccessibleSummaryLine(ClickableLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {}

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

constexpr const char* kReadAs = "tintarReadAs";

QString ReadAs(const QObject* object) {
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
    const QRect area = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(area.topLeft()), area.size());
  }

  QAccessible::Role role() const override {
    if (!action_ || action_->isSeparator()) {
      return QAccessible::Separator;
    }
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
    state.focused = menu_->activeAction() == action_;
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
    return action_->isCheckable() ? QStringList{pressAction(), toggleAction()}
                                  : QStringList{pressAction()};
  }
  void doAction(const QString& name) override {
    if (action_ && action_->isEnabled() && actionNames().contains(name)) {
      action_->trigger();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

class AccessibleMenu : public QAccessibleWidget {
 public:
  explicit AccessibleMenu(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  int childCount() const override { return menu()->actions().size(); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    return index >= 0 && index < actions.size()
               ? QAccessible::queryAccessibleInterface(actions[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? menu()->actions().indexOf(qobject_cast<QAction*>(child->object())) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action && !action->isSeparator() ? QAccessible::queryAccessibleInterface(action)
                                            : nullptr;
  }
  QString text(QAccessible::Text type) const override {
    const QString text = QAccessibleWidget::text(type);
    return text.isEmpty() && type == QAccessible::Name ? menu()->windowTitle() : text;
  }

  // The menu bar's entry that opens this menu.
  QAccessibleInterface* parent() const override {
    QAction* opener = menu()->menuAction();
    for (QObject* holder : opener->associatedObjects()) {
      auto* bar = qobject_cast<QMenuBar*>(holder);
      QAccessibleInterface* barInterface =
          bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
      if (barInterface) {
        const int index = bar->actions().indexOf(opener);
        if (QAccessibleInterface* entry = barInterface->child(index)) {
          return entry;
        }
      }
    }
    return QAccessibleWidget::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

QAccessibleInterface* Create(const QString&, QObject* object) {
  // ChannelBar has no meta-object of its own, so Qt offers it under QScrollBar's name.
  if (auto* bar = dynamic_cast<ChannelBar*>(object)) {
    return new AccessibleChannelBar(bar);
  }
  if (auto* label = qobject_cast<ClickableLabel*>(object)) {
    return new AccessibleSummaryLine(label);
  }
  if (auto* menu = qobject_cast<QMenu*>(object); menu && !ReadAs(menu).isEmpty()) {
    return new AccessibleMenu(menu);
  }
  if (auto* action = qobject_cast<QAction*>(object)) {
    for (QObject* holder : action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && !ReadAs(menu).isEmpty()) {
        return new AccessibleMenuEntry(action, menu);
      }
    }
  }
  return nullptr;
}

// The states whose change Qt's bridge passes on.
QAccessible::State Union(QAccessible::State a, const QAccessible::State& b) {
  a.checked = a.checked || b.checked;
  a.checkStateMixed = a.checkStateMixed || b.checkStateMixed;
  a.active = a.active || b.active;
  a.disabled = a.disabled || b.disabled;
  a.focused = a.focused || b.focused;
  a.pressed = a.pressed || b.pressed;
  a.expanded = a.expanded || b.expanded;
  a.selected = a.selected || b.selected;
  return a;
}

// Holds the changes of names, descriptions, values and states until the event loop runs
// again, then sends each object's once, with what it is by then. Any other notification
// sends the held ones first, so that nothing overtakes a change made before it.
class Coalescer {
 public:
  static Coalescer& instance() {
    // Qt's update handler is a plain function, so what it holds cannot be passed to it.
    static Coalescer coalescer;
    return coalescer;
  }

  void install() {
    if (!installed_) {
      installed_ = true;
      previous_ = QAccessible::installUpdateHandler(&Coalescer::handle);
    }
  }

  // A held change of `object` that is to go out no more.
  void drop(QObject* object, QAccessible::Event type) {
    std::erase_if(pending_, [&](const Change& change) {
      return change.object == object && change.type == type;
    });
  }

  // The object the platform was last told has the focus; 0 for none.
  QAccessible::Id focus() const { return focus_; }

  void flush() {
    std::vector<Change> changes;
    changes.swap(pending_);
    for (const Change& change : changes) {
      if (!change.object) {
        continue;
      }
      switch (change.type) {
        case QAccessible::ValueChanged: {
          QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(change.object);
          QAccessibleValueInterface* value = iface ? iface->valueInterface() : nullptr;
          QAccessibleValueChangeEvent event(change.object,
                                            value ? value->currentValue() : QVariant());
          send(event, change.child);
          break;
        }
        case QAccessible::StateChanged: {
          QAccessibleStateChangeEvent event(change.object, change.states);
          send(event, change.child);
          break;
        }
        default: {
          QAccessibleEvent event(change.object, change.type);
          send(event, change.child);
          break;
        }
      }
    }
  }

 private:
  struct Change {
    QPointer<QObject> object;
    int child;
    QAccessible::Event type;
    QAccessible::State states;
  };

  static void handle(QAccessibleEvent* event) { instance().take(event); }

  void take(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type == QAccessible::Focus) {
      QAccessibleInterface* focused = event->accessibleInterface();
      focus_ = focused ? QAccessible::uniqueId(focused) : 0;
    }
    const bool held = type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged ||
                      type == QAccessible::ValueChanged || type == QAccessible::StateChanged;
    // With no screen reader there is nothing to spare it; the window's own work stays as
    // it was.
    if (!held || !event->object() || !QAccessible::isActive()) {
      flush();
      forward(event);
      return;
    }
    QAccessible::State states;
    if (type == QAccessible::StateChanged) {
      states = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    }
    for (Change& change : pending_) {
      if (change.object == event->object() && change.child == event->child() &&
          change.type == type) {
        change.states = Union(change.states, states);
        return;
      }
    }
    if (pending_.empty()) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] { instance().flush(); }, Qt::QueuedConnection);
    }
    pending_.push_back({event->object(), event->child(), type, states});
  }

  void send(QAccessibleEvent& event, int child) {
    if (child >= 0) {
      event.setChild(child);
    }
    forward(&event);
  }

  void forward(QAccessibleEvent* event) {
    if (previous_) {
      previous_(event);
      return;
    }
    // Qt sends a notification to the platform only when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Coalescer::handle);
  }

  bool installed_ = false;
  QAccessible::Id focus_ = 0;
  QAccessible::UpdateHandler previous_ = nullptr;
  std::vector<Change> pending_;
};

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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The application's root on the accessibility bus, as every event names it.
struct BusReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

void SayDescription(QAccessibleInterface* iface, const QString& text) {
  // The connection Qt's own accessibility bridge opened, under the name it gave it.
  QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) {
    return;
  }
  static const QMetaType registered = qDBusRegisterMetaType<BusReference>();
  Q_UNUSED(registered);
  const QString path =
      QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
  const BusReference root{bus.baseService(),
                          QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
  for (const QString& description : {text, QString()}) {
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(description)) << QVariant::fromValue(root);
    bus.send(signal);
  }
}
#endif

void Say(const QString& text, bool inPlaceOfValue) {
  QAccessibleInterface* target = ScreenReaderFocus();
  if (!target || text.isEmpty()) {
    Coalescer::instance().flush();
    return;
  }
  if (inPlaceOfValue) {
    Coalescer::instance().drop(target->object(), QAccessible::ValueChanged);
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 passes a new title on with its text, and Orca speaks it for the active window:
  // the announcement says the result instead, so the colour is not heard twice.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    Coalescer::instance().drop(window, QAccessible::NameChanged);
  }
  Coalescer::instance().flush();
  QAccessibleAnnouncementEvent event(target, text);
  QAccessible::updateAccessibility(&event);
#else
  Coalescer::instance().flush();
  SayDescription(target, text);
#endif
}

}  // namespace

QAccessibleInterface* ScreenReaderFocus() {
  // Where a menu or the menu bar's keyboard mode holds it, the focus is an entry of theirs.
  if (QAccessibleInterface* last = QAccessible::accessibleInterface(Coalescer::instance().focus());
      last && last->isValid()) {
    const QAccessible::State state = last->state();
    if (state.focused && !state.invisible) {
      return last;
    }
  }
  QObject* widget = QApplication::focusWidget();
  if (!widget) {
    widget = QApplication::activeWindow();
  }
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void TellScreenReaderFocus(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!QAccessible::isActive() || !iface ||
      QAccessible::accessibleInterface(Coalescer::instance().focus()) == iface) {
    return;
  }
  QAccessibleEvent focus(iface, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

void Announce(const QString& text) {
  Say(text, false);
}

void AnnounceInPlaceOfValue(const QString& text) {
  Say(text, true);
}

GtkOffTheAccessibilityBus::GtkOffTheAccessibilityBus() {
  if (qEnvironmentVariableIsSet("NO_AT_BRIDGE")) {
    before_ = qgetenv("NO_AT_BRIDGE");
  }
  qputenv("NO_AT_BRIDGE", "1");
}

GtkOffTheAccessibilityBus::~GtkOffTheAccessibilityBus() {
  if (before_) {
    qputenv("NO_AT_BRIDGE", *before_);
  } else {
    qunsetenv("NO_AT_BRIDGE");
  }
}

void InstallAccessibleFactory() {
  QAccessible::installFactory(&Create);
  Coalescer::instance().install();
}

void ReadMenu(QMenu* menu) {
  menu->setProperty(kReadAs, QStringLiteral("menu"));
}

void ReadAsCheckBox(QAction* action) {
  action->setProperty(kReadAs, QStringLiteral("check"));
}

void ReadAsRadioButton(QAction* action) {
  action->setProperty(kReadAs, QStringLiteral("radio"));
}

void ReadValueAs(QScrollBar* bar, std::function<QString(int)> text) {
  new ValueText(bar, std::move(text));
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
