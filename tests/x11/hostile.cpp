// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard owners that answer badly, for the end-to-end tests. Each takes CLIPBOARD, says
// "ready", and serves every request its own way until it is killed:
//   hostile late TEXT          says "asked" at a request and answers with TEXT only once it
//                              gets SIGUSR1, however late that is; then says "answered"
//   hostile flood SECONDS      answers nothing, and floods the first requestor's window
//                              with events for SECONDS; says "flooding", then "flooded"
//   hostile rewrite TEXT OTHER answers with TEXT and, every other time from the first on,
//                              then keeps writing OTHER over it
//   hostile type TYPE TEXT     answers with TEXT as 8-bit data of type TYPE

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/x11/xcb_util.h"

using platform::x11::AnswerRequest;
using platform::x11::Clock;
using platform::x11::InternAtom;
using platform::x11::Reply;

namespace {

void Say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

void Put(xcb_connection_t* c, const xcb_selection_request_event_t& request, xcb_atom_t type,
         const std::string& text) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
                      static_cast<uint32_t>(text.size()), text.data());
}

// Answers that look like ours but are not: another time, another property, or none.
void Flood(xcb_connection_t* c, const xcb_selection_request_event_t& request, int seconds) {
  Say("flooding");
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  for (uint32_t i = 0; Clock::now() < end; ++i) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time + 1 + i % 1000;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = i % 2 ? request.property : request.target;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    if (i % 64 == 0) {
      // A round trip now and then keeps the server from queueing our requests without end.
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
  }
  xcb_flush(c);
  Say("flooded");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool valid = (mode == "late" && argc == 3) || (mode == "flood" && argc == 3) ||
                     (mode == "rewrite" && argc == 4) || (mode == "type" && argc == 4);
  if (!valid) {
    std::fprintf(stderr,
                 "usage: hostile late TEXT | flood SECONDS | rewrite TEXT OTHER | "
                 "type TYPE TEXT\n");
    return 2;
  }
  // Blocked, so that it waits for sigwait below, however early it comes.
  sigset_t go;
  sigemptyset(&go);
  sigaddset(&go, SIGUSR1);
  sigprocmask(SIG_BLOCK, &go, nullptr);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "hostile: cannot open display\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t clipboard = InternAtom(c, "CLIPBOARD");
  const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");
  xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
  if (!owner || owner->owner != window) {
    return 1;
  }
  Say("ready");

  bool flooded = false;
  int answers = 0;
  while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> event(raw);
    if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST) {
      continue;
    }
    const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event.get());
    if (mode == "late") {
      Say("asked");
      int signal = 0;
      sigwait(&go, &signal);
      Put(c, request, utf8, argv[2]);
      AnswerRequest(c, request, request.property);
      Say("answered");
    } else if (mode == "flood") {
      if (!flooded) {
        flooded = true;
        Flood(c, request, std::atoi(argv[2]));
      }
    } else if (mode == "rewrite") {
      Put(c, request, utf8, argv[2]);
      AnswerRequest(c, request, request.property);
      const int rewrites = answers++ % 2 == 0 ? 2000 : 0;
      for (int i = 0; i < rewrites; ++i) {
        Put(c, request, utf8, argv[3]);
        if (i % 16 == 0) {
          xcb_flush(c);
        }
      }
      xcb_flush(c);
    } else {
      Put(c, request, InternAtom(c, argv[2]), argv[3]);
      AnswerRequest(c, request, request.property);
    }
  }
  platform::x11::Disconnect(c);
  return 0;
}
