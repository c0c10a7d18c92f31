// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The accessible interfaces of the program's own controls: the channel bars as sliders,
// the summary line as a button, and menus whose checkable entries read as check boxes
// and radio buttons.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace platform::qt {

// Qt's accessibility factory for the controls above; null for any other object.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object);

}  // namespace platform::qt
