// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tintar-clipboard: keeps a copied text on the X11 CLIPBOARD after the window has closed.
// Reads the text from standard input, takes the selection, answers "ok" on standard output,
// then serves paste requests until another client owns the selection or the server goes.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/holder.h"

#include "platform/utf8.h"
#include "platform/x11/xcb_util.h"

using namespace platform::x11;

namespace {

struct Atoms {
  xcb_atom_t clipboard, targets, utf8, text, textPlain, textPlainUtf8, pid, time, clock;
};

void Serve(xcb_connection_t* c, const Atoms& a, const xcb_selection_request_event_t& request,
           const std::string& utf8, const std::string& latin1, xcb_timestamp_t owned) {
  // Old clients name no property; the target then serves as one.
  const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
  const xcb_atom_t target = request.target;
  const auto put = [&](xcb_atom_t type, uint8_t format, uint32_t count, const void* data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, format, count,
                        data);
    AnswerRequest(c, request, property);
  };
  if (request.selection != a.clipboard) {
    AnswerRequest(c, request, XCB_ATOM_NONE);
  } else if (target == a.targets) {
    const std::array<xcb_atom_t, 7> list = {a.targets,   a.utf8,          XCB_ATOM_STRING, a.text,
                                            a.textPlain, a.textPlainUtf8, a.time};
    put(XCB_ATOM_ATOM, 32, list.size(), list.data());
  } else if (target == a.time) {
    put(XCB_ATOM_INTEGER, 32, 1, &owned);
  } else if (target == a.utf8 || target == a.textPlainUtf8) {
    put(target, 8, static_cast<uint32_t>(utf8.size()), utf8.data());
  } else if (target == XCB_ATOM_STRING || target == a.text || target == a.textPlain) {
    put(target == a.textPlain ? a.textPlain : xcb_atom_t{XCB_ATOM_STRING}, 8,
        static_cast<uint32_t>(latin1.size()), latin1.data());
  } else {
    AnswerRequest(c, request, XCB_ATOM_NONE);
  }
  xcb_flush(c);
}

}  // namespace

int main() {
  if (!platform::holder::OpenStandardDescriptors() || !platform::holder::Detach()) {
    return 1;
  }

  const std::string utf8 = platform::holder::ReadText(STDIN_FILENO);
  const std::string latin1 = platform::Utf8ToLatin1(utf8);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    return 1;
  }
  const xcb_window_t window = CreateHiddenWindow(c);
  const Atoms a{InternAtom(c, "CLIPBOARD"),   InternAtom(c, "TARGETS"),
                InternAtom(c, "UTF8_STRING"), InternAtom(c, "TEXT"),
                InternAtom(c, "text/plain"),  InternAtom(c, "text/plain;charset=utf-8"),
                InternAtom(c, "_NET_WM_PID"), InternAtom(c, "TIMESTAMP"),
                InternAtom(c, "TINTAR_CLOCK")};
  const auto pid = static_cast<uint32_t>(getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a.pid, XCB_ATOM_CARDINAL, 32, 1, &pid);

  // With CurrentTime, the selection would outrank a later copy made with a real time.
  const xcb_timestamp_t owned = ServerTime(c, window, a.clock);
  if (owned == XCB_CURRENT_TIME) {
    return 1;
  }
  xcb_set_selection_owner(c, window, a.clipboard, owned);
  using OwnerReply = Reply<xcb_get_selection_owner_reply_t>;
  OwnerReply owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a.clipboard), nullptr));
  if (!owner || owner->owner != window) {
    return 1;
  }
  if (!platform::holder::ConfirmHeld()) {
    return 1;
  }

  while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> event(raw);
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_SELECTION_CLEAR) {
      break;
    }
    if (type == XCB_SELECTION_REQUEST) {
      Serve(c, a, *reinterpret_cast<xcb_selection_request_event_t*>(event.get()), utf8, latin1,
            owned);
    }
  }
  platform::x11::Disconnect(c);
  return 0;
}
