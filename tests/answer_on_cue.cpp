// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A CLIPBOARD owner that answers when the test says so, so that a test knows when a
// program's request has reached the owner and when its answer went out.
//   answer_on_cue TEXT CUES   takes CLIPBOARD with TEXT and says "ready"; for each text
//                             request says "asked", waits for a line from the file CUES
//                             (a FIFO), then answers

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/x11/xcb_util.h"

using namespace platform::x11;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: answer_on_cue TEXT CUES\n");
    return 2;
  }
  const std::string text = argv[1];
  std::FILE* cues = std::fopen(argv[2], "r");
  if (!cues) {
    return 1;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    return 1;
  }
  const xcb_window_t window = CreateHiddenWindow(c);
  const xcb_atom_t clipboard = InternAtom(c, "CLIPBOARD");
  const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");
  const xcb_timestamp_t owned = ServerTime(c, window, InternAtom(c, "ANSWER_ON_CUE_TIME"));
  xcb_set_selection_owner(c, window, clipboard, owned);
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
  if (!owner || owner->owner != window) {
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> event(raw);
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_SELECTION_CLEAR) {
      break;
    }
    if (type != XCB_SELECTION_REQUEST) {
      continue;
    }
    const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event.get());
    if (request.target != utf8 && request.target != XCB_ATOM_STRING) {
      AnswerRequest(c, request, XCB_ATOM_NONE);
      xcb_flush(c);
      continue;
    }
    std::printf("asked\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, cues)) {
      break;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        request.target, 8, static_cast<uint32_t>(text.size()), text.data());
    AnswerRequest(c, request, request.property);
    xcb_flush(c);
  }
  platform::x11::Disconnect(c);
  return 0;
}
