// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Watches who owns CLIPBOARD, for the end-to-end tests: says "ready" once the server
// reports every change to it (XFixes), then one line "owner 0xWINDOW" for each change, the
// window None (0x0) included, until it is killed.

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11/xcb_util.h"

using platform::x11::Reply;

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "owner_watch: cannot open display\n");
    return 1;
  }
  Reply<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!version || !xfixes || !xfixes->present) {
    std::fprintf(stderr, "owner_watch: no XFixes\n");
    return 1;
  }
  const xcb_window_t window = platform::x11::CreateHiddenWindow(c);
  xcb_xfixes_select_selection_input(c, window, platform::x11::InternAtom(c, "CLIPBOARD"),
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // Once the server has the selection request, no change can pass unseen.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("ready\n");
  std::fflush(stdout);
  while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> event(raw);
    if ((event->response_type & ~0x80) == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
      const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event.get());
      std::printf("owner 0x%x\n", notify->owner);
      std::fflush(stdout);
    }
  }
  xcb_disconnect(c);
  return 0;
}
