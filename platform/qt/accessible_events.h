// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one place every accessibility notification of the process passes: it holds the
// changes of names, descriptions, values and states until the event loop runs again, and
// remembers which object the platform was last told has the focus.

#include <QAccessible>

class QObject;

namespace platform::qt {

// Once, before the first window is built.
void InstallNotificationHold();
// Sends every change held so far.
void SendHeldNotifications();
// A held change of `object` that is to go out no more.
void DropHeldNotification(QObject* object, QAccessible::Event type);
// The object the platform was last told has the focus; 0 for none.
QAccessible::Id LastToldFocus();

}  // namespace platform::qt
