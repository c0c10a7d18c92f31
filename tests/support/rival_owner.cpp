// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a clipboard holder, this makes it lose the race for the selection: just
// before the holder takes it, a client of its own takes it later than the holder's time.
// That client lives as long as the holder does. Once it owns the selection, it creates the
// file that TINTAR_RIVAL_MARK names, so a test knows the race was run at all.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using SetSelectionOwner = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t, xcb_atom_t,
                                                xcb_timestamp_t);

xcb_connection_t* rival = nullptr;

}  // namespace

extern "C" xcb_void_cookie_t xcb_set_selection_owner(xcb_connection_t* c, xcb_window_t owner,
                                                     xcb_atom_t selection, xcb_timestamp_t time) {
  static const auto real =
      reinterpret_cast<SetSelectionOwner>(dlsym(RTLD_NEXT, "xcb_set_selection_owner"));
  if (!rival && owner != XCB_WINDOW_NONE) {
    // The server's clock moves past the holder's time first, so that the rival's is later.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rival = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(rival)).data;
    const xcb_window_t window = xcb_generate_id(rival);
    xcb_create_window(rival, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    real(rival, window, selection, XCB_CURRENT_TIME);
    // Taken before the holder's own request reaches the server.
    std::free(xcb_get_input_focus_reply(rival, xcb_get_input_focus(rival), nullptr));
    if (const char* mark = std::getenv("TINTAR_RIVAL_MARK")) {
      close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
  }
  return real(c, owner, selection, time);
}
