// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xclient.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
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
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

void CloseAndReap(xcb_connection_t* c, xcb_window_t window, pid_t pid) {
  int status = 0;
  for (int attempt = 0; attempt < 20 && window != XCB_WINDOW_NONE; ++attempt) {
    SendDeleteWindow(c, window);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

}  // namespace xclient
