// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

#include "platform/qt/accessible_events.h"
#include "platform/qt/qt_accessible.h"

namespace platform::qt {

namespace {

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
    SendHeldNotifications();
    return;
  }
  if (inPlaceOfValue) {
    DropHeldNotification(target->object(), QAccessible::ValueChanged);
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 passes a new title on with its text, and Orca speaks it for the active window:
  // the announcement says the result instead, so the colour is not heard twice.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    DropHeldNotification(window, QAccessible::NameChanged);
  }
  SendHeldNotifications();
  QAccessibleAnnouncementEvent event(target, text);
  QAccessible::updateAccessibility(&event);
#else
  SendHeldNotifications();
  SayDescription(target, text);
#endif
}

}  // namespace

QAccessibleInterface* ScreenReaderFocus() {
  // Where a menu or the menu bar's keyboard mode holds it, the focus is an entry of theirs.
  if (QAccessibleInterface* last = QAccessible::accessibleInterface(LastToldFocus());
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
      QAccessible::accessibleInterface(LastToldFocus()) == iface) {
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

}  // namespace platform::qt
