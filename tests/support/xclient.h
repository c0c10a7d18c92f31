// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the test and benchmark X clients do that the program itself never does.

#include <sys/types.h>
#include <xcb/xcb.h>

namespace xclient {

// Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void SendDeleteWindow(xcb_connection_t* c, xcb_window_t window);

// Closes the window of the child `pid` and reaps it; one that has not ended two seconds
// later is killed.
void CloseAndReap(xcb_connection_t* c, xcb_window_t window, pid_t pid);

}  // namespace xclient
