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
#include <string>
#include <string_view>
#include <vector>

#include "platform/deadline.h"

namespace platform::x11 {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t InternAtom(xcb_connection_t* c, std::string_view name);
// The atoms of several names, asked for at once: one round trip, not one each.
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* c, const std::vector<std::string>& names);

// A small, unmapped window that only receives property changes.
xcb_window_t CreateHiddenWindow(xcb_connection_t* c);

// Tells a requestor how its selection request went: its answer lies in `property`, or
// None for a refusal.
void AnswerRequest(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                   xcb_atom_t property);

using platform::Clock;

// The server's current time, learnt from a property change on our own window; selection
// owners and requestors must use a real timestamp, not CurrentTime. CurrentTime when the
// change is not seen by the deadline.
xcb_timestamp_t ServerTime(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                           Clock::time_point deadline = Clock::now() + std::chrono::seconds(2));

// Events one wait looks at, at most: a client flooding our window ends the wait early
// instead of holding it, or our memory, for as long as it floods.
inline constexpr int kMaxEventsPerWait = 20000;

// Waits until an event for which `wanted` returns true arrives, or the deadline passes, or
// kMaxEventsPerWait others have come. Returns that event, or null on timeout, flood or a
// broken connection. Every other event is dropped.
Reply<xcb_generic_event_t> WaitForEvent(
    xcb_connection_t* c, Clock::time_point deadline,
    const std::function<bool(const xcb_generic_event_t&)>& wanted);

// Waits for the reply to request `sequence` as WaitForEvent waits for an event, showing
// every event that comes meanwhile to `seen` and dropping it: xcb's own reply functions
// would queue them all, however many a flood brings. Null on timeout, flood or error.
void* WaitForReply(xcb_connection_t* c, unsigned sequence, Clock::time_point deadline,
                   const std::function<void(const xcb_generic_event_t&)>& seen = {});
template <typename T, typename Cookie>
Reply<T> WaitForReply(xcb_connection_t* c, Cookie cookie, Clock::time_point deadline,
                      const std::function<void(const xcb_generic_event_t&)>& seen = {}) {
  return Reply<T>(static_cast<T*>(WaitForReply(c, cookie.sequence, deadline, seen)));
}

// Ends a connection once the server has handled all that was sent on it: a server that sees
// the hang-up first drops what it had not yet read, so a last request may never take effect.
// Waits no longer than `deadline` for a server that does not answer.
void Disconnect(xcb_connection_t* c,
                Clock::time_point deadline = Clock::now() + std::chrono::seconds(2));

}  // namespace platform::x11
