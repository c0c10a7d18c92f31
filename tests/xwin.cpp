// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small X client for the end-to-end tests, for what xdotool and xclip cannot do.
//   xwin close WINDOW_ID   asks a window to close, as a window manager's close button does
//   xwin owner             prints the CLIPBOARD owner's window; fails when there is none
//   xwin owner-pid         prints the process id that the CLIPBOARD owner's window names
//   xwin hang-owner        takes CLIPBOARD, says "ready", and never answers a request

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/xcb_util.h"
#include "xclient.h"

using platform::x11::InternAtom;
using xclient::SendDeleteWindow;

static int Close(xcb_connection_t* c, const char* id) {
  SendDeleteWindow(c, static_cast<xcb_window_t>(std::strtoul(id, nullptr, 0)));
  return 0;
}

static xcb_window_t Owner(xcb_connection_t* c) {
  auto owner = xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, InternAtom(c, "CLIPBOARD")), nullptr);
  const xcb_window_t window = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(owner);
  return window;
}

static int PrintOwner(xcb_connection_t* c) {
  const xcb_window_t window = Owner(c);
  if (window == XCB_WINDOW_NONE) {
    return 1;
  }
  std::printf("0x%x\n", window);
  return 0;
}

static int OwnerPid(xcb_connection_t* c) {
  const xcb_window_t window = Owner(c);
  if (window == XCB_WINDOW_NONE) {
    return 1;
  }
  auto reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
      nullptr);
  const bool found = reply && xcb_get_property_value_length(reply) == 4;
  if (found) {
    std::printf("%u\n", *static_cast<uint32_t*>(xcb_get_property_value(reply)));
  }
  std::free(reply);
  return found ? 0 : 1;
}

static int HangOwner(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c, window, InternAtom(c, "CLIPBOARD"), XCB_CURRENT_TIME);
  auto owner = xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, InternAtom(c, "CLIPBOARD")), nullptr);
  const bool owns = owner && owner->owner == window;
  std::free(owner);
  if (!owns) {
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    pause();
  }
}

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "close" && argc == 3) ||
        ((command == "owner" || command == "owner-pid" || command == "hang-owner") && argc == 2))) {
    std::fprintf(stderr, "usage: xwin close WINDOW_ID | owner | owner-pid | hang-owner\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "xwin: cannot open display\n");
    return 1;
  }
  int status = command == "close"       ? Close(c, argv[2])
               : command == "owner"     ? PrintOwner(c)
               : command == "owner-pid" ? OwnerPid(c)
                                        : HangOwner(c);
  if (xcb_connection_has_error(c)) {
    status = 1;
  }
  platform::x11::Disconnect(c);
  return status;
}
