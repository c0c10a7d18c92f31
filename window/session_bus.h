// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Which session bus the program uses. Before the application exists.

namespace composition {

// Where no session bus is known, libdbus would start one for the program (dbus-launch's
// autolaunch on X11), which then outlives it. So the program takes the bus that another
// program had started for the X display, where there is one (a screen reader's, with the
// accessibility bus on it), and otherwise none.
void StartNoSessionBus();

}  // namespace composition
