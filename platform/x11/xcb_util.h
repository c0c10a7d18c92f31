// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the clipboard reader and the clipboard holder share: atoms, timestamps and waiting
// for one kind of event with a deadline.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

namespace platform::x11 {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t InternAtom(xcb_connection_t* c, std::string_view name);

// A small, unmapped window that only receives property changes.
xcb_window_t CreateHiddenWindow(xcb_connection_t* c);

// The server's current time, learnt from a property change on our own window; selection
// owners must use a real timestamp, not CurrentTime.
xcb_timestamp_t ServerTime(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property);

using Clock = std::chrono::steady_clock;

// Waits until an event for which `wanted` returns true arrives, or the deadline passes.
// Returns that event, or null on timeout or a broken connection.
Reply<xcb_generic_event_t> WaitForEvent(
    xcb_connection_t* c, Clock::time_point deadline,
    const std::function<bool(const xcb_generic_event_t&)>& wanted);

}  // namespace platform::x11
