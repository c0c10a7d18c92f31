// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/accessible_events.h"

#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QPointer>
#include <vector>

namespace platform::qt {

namespace {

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

}  // namespace

void InstallNotificationHold() {
  Coalescer::instance().install();
}

void SendHeldNotifications() {
  Coalescer::instance().flush();
}

void DropHeldNotification(QObject* object, QAccessible::Event type) {
  Coalescer::instance().drop(object, type);
}

QAccessible::Id LastToldFocus() {
  return Coalescer::instance().focus();
}

}  // namespace platform::qt
