// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xclient.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/x11/xcb_util.h"

using platform::x11::InternAtom;

namespace xclient {

void SendDeleteWindow(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = InternAtom(c, "WM_PROTOCOLS");
  event.data.data32[0] = InternAtom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // Checked, so that the server has handled it before we go on: a request that comes just
  // before its client hangs up is now and then dropped with the client.
  std::free(xcb_request_check(c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                        reinterpret_cast<const char*>(&event))));
}

void CloseAndReap(xcb_connection_t* c, xcb_window_t window, pid_t pid) {
  int status = 0;
  if (window != XCB_WINDOW_NONE) {
    SendDeleteWindow(c, window);
    for (int wait = 0; wait < 20; ++wait) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

}  // namespace xclient
