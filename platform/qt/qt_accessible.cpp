// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_accessible.h"

#include <QAccessible>

#include "platform/qt/accessible_controls.h"
#include "platform/qt/accessible_events.h"

namespace platform::qt {

// Keeps NO_AT_BRIDGE at 1 while an object lives and then restores it; separately, installs the
// accessible factory and the notification hold.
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
    // No value was stored, so the variable was unset before; one set to an empty string counts as
    // set and is put back empty.
    qunsetenv("NO_AT_BRIDGE");
  }
}

void InstallAccessibleFactory() {
  QAccessible::installFactory(&CreateAccessible);
  InstallNotificationHold();
}

}  // namespace platform::qt
