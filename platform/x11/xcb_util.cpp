// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/xcb_util.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include "platform/deadline.h"

namespace platform::x11 {

// Wraps the xcb calls for atoms, a helper window, timestamps and selection answers, and waits for
// events and replies by polling until a deadline. Both waits take events off the same queue and
// free the ones they pass over, so an event that matters must be caught by `wanted` or noted by
// `seen` during the wait. ServerTime builds on WaitForEvent and needs a window that selects
// property changes, as CreateHiddenWindow makes; Disconnect builds on WaitForReply. The atom
// lookups block in xcb's own reply functions instead, with no deadline.
xcb_atom_t InternAtom(xcb_connection_t* c, std::string_view name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* c, const std::vector<std::string>& names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(names.size());
  for (const std::string& name : names) {
    cookies.push_back(xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()));
  }
  std::vector<xcb_atom_t> atoms;
  atoms.reserve(names.size());
  // A failed lookup still adds None, so atoms[i] belongs to names[i]; X11Clipboard::connect()
  // picks its atoms by index.
  for (const auto& cookie : cookies) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
  }
  return atoms;
}

xcb_window_t CreateHiddenWindow(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // Without this mask the server would report no property changes, and ServerTime would wait until
  // its deadline for nothing.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  return window;
}

xcb_timestamp_t ServerTime(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                           Clock::time_point deadline) {
  // Appending zero bytes leaves the property's value alone, yet the server still sends a
  // PropertyNotify with its timestamp.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(c);
  auto event = WaitForEvent(c, deadline, [&](const xcb_generic_event_t& e) {
    if ((e.response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
      return false;
    }
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    return p.window == window && p.atom == property;
  });
  if (!event) {
    return XCB_CURRENT_TIME;
  }
  return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
}

// Time, selection and target are repeated from the request because a requestor tells answers apart
// by them, as X11Clipboard::answers() does. Nothing is flushed here: the answer leaves with the
// next flush.
void AnswerRequest(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                   xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
}

Reply<xcb_generic_event_t> WaitForEvent(
    xcb_connection_t* c, Clock::time_point deadline,
    const std::function<bool(const xcb_generic_event_t&)>& wanted) {
  int seen = 0;
  for (;;) {
    // The deadline is checked for every event: a steady stream must not keep us here.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> event(raw);
      if (wanted(*event)) {
        return event;
      }
      // Checked after `wanted`, so with the deadline already past one queued event is still looked
      // at, and returned if it matches.
      if (++seen >= kMaxEventsPerWait || Clock::now() >= deadline) {
        return nullptr;
      }
    }
    if (xcb_connection_has_error(c)) {
      return nullptr;
    }
    // A false result before the deadline does not end the wait; the loop polls again.
    if (!WaitUntil(xcb_get_file_descriptor(c), POLLIN, deadline) && Clock::now() >= deadline) {
      return nullptr;
    }
  }
}

void* WaitForReply(xcb_connection_t* c, unsigned sequence, Clock::time_point deadline,
                   const std::function<void(const xcb_generic_event_t&)>& seen) {
  xcb_flush(c);
  int events = 0;
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> event(raw);
      if (seen) {
        seen(*event);
      }
      if (++events >= kMaxEventsPerWait || Clock::now() >= deadline) {
        // Tells xcb to drop the reply if it still comes; otherwise it would be kept until the
        // connection closes.
        xcb_discard_reply(c, sequence);
        return nullptr;
      }
    }
    // True also when the request failed: then `reply` is still null, and so is the result. A reply
    // is the caller's to free, which the template overload does through Reply.
    if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
      std::free(error);
      // Events read together with the reply may have come before it.
      while (xcb_generic_event_t* raw = xcb_poll_for_queued_event(c)) {
        Reply<xcb_generic_event_t> event(raw);
        if (seen) {
          seen(*event);
        }
      }
      return reply;
    }
    if (xcb_connection_has_error(c) ||
        (!WaitUntil(xcb_get_file_descriptor(c), POLLIN, deadline) && Clock::now() >= deadline)) {
      xcb_discard_reply(c, sequence);
      return nullptr;
    }
  }
}

void Disconnect(xcb_connection_t* c, Clock::time_point deadline) {
  if (!xcb_connection_has_error(c)) {
    // The server handles a connection's requests in order, so this reply shows that the earlier
    // ones are done; its content is not used.
    WaitForReply<xcb_get_input_focus_reply_t>(c, xcb_get_input_focus(c), deadline);
  }
  xcb_disconnect(c);
}

}  // namespace platform::x11
