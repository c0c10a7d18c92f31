// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window-manager tests ask of the X server that xdotool cannot say exactly.
//   wmwin geometry WINDOW               the client area on the screen: X Y WIDTH HEIGHT
//   wmwin extents WINDOW                the frame the window manager put around it: L R T B
//   wmwin outer WINDOW                  the window with all that frames it, as the top-level
//                                       window it lies in: X Y WIDTH HEIGHT, borders included
//   wmwin hints WINDOW                  the size hints: MINW MINH MAXW MAXH (0 when unset)
//   wmwin state WINDOW                  the _NET_WM_STATE atoms, one a line
//   wmwin wm                            the running window manager's name; fails when none
//   wmwin wm-name                       the name a window manager has given itself, without
//                                       the check that one runs, which takes the root's
//                                       redirection for a moment
//   wmwin bystander                     maps a small window in the screen's corner that takes
//                                       no focus, prints its id, and waits to be ended
//   wmwin stubborn-drag WINDOW W H MS   with no window manager running, resizes a window to
//                                       W x H as a drag does, then drops its requests for
//                                       MS ms as a window manager that ignores size hints
//                                       may until its drag ends; prints how many it dropped
//   wmwin popups                        how many menus and other popups are on the screen
//   wmwin net-state WINDOW add|remove ATOM [ATOM]
//                                       asks the window manager to change the window's
//                                       state, as its title bar's double-click does
//   wmwin changed WINDOW MS             prints "ready" once it listens, then waits up to MS
//                                       ms for the window manager to move or resize the
//                                       window; fails when it does not
//   wmwin workarea                      the first desktop's work area: X Y WIDTH HEIGHT

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/x11/xcb_util.h"

using platform::x11::InternAtom;

namespace {

std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, const char* name,
                                xcb_atom_t type) {
  std::vector<uint32_t> values;
  auto* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, InternAtom(c, name), type, 0, 64), nullptr);
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

int Geometry(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  auto* place =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
  const bool ok = size && place;
  if (ok) {
    std::printf("%d %d %u %u\n", place->dst_x, place->dst_y, size->width, size->height);
  }
  std::free(size);
  std::free(place);
  return ok ? 0 : 1;
}

int Extents(xcb_connection_t* c, xcb_window_t window) {
  const auto values = Cardinals(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  if (values.size() != 4) {
    return 1;
  }
  std::printf("%u %u %u %u\n", values[0], values[1], values[2], values[3]);
  return 0;
}

// Measured, since not every window manager that frames a window says so.
int Outer(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  xcb_window_t top = window;
  for (;;) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    const xcb_window_t parent = tree ? tree->parent : root;
    std::free(tree);
    if (parent == root) {
      break;
    }
    top = parent;
  }
  auto* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
  const bool ok = size != nullptr;
  if (ok) {
    const int border = size->border_width;
    std::printf("%d %d %d %d\n", size->x, size->y, size->width + 2 * border,
                size->height + 2 * border);
  }
  std::free(size);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return ok ? 0 : 1;
}

int Hints(xcb_connection_t* c, xcb_window_t window) {
  const auto values = Cardinals(c, window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
  if (values.size() < 9) {
    return 1;
  }
  constexpr uint32_t kMinSize = 16, kMaxSize = 32;
  const bool min = values[0] & kMinSize, max = values[0] & kMaxSize;
  std::printf("%u %u %u %u\n", min ? values[5] : 0, min ? values[6] : 0, max ? values[7] : 0,
              max ? values[8] : 0);
  return 0;
}

int State(xcb_connection_t* c, xcb_window_t window) {
  for (uint32_t atom : Cardinals(c, window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
    auto* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (name) {
      std::printf("%.*s\n", xcb_get_atom_name_name_length(name), xcb_get_atom_name_name(name));
    }
    std::free(name);
  }
  return 0;
}

int NetState(xcb_connection_t* c, xcb_window_t window, int argc, char** argv) {
  if (argc < 1 || argc > 3) {
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = InternAtom(c, "_NET_WM_STATE");
  event.data.data32[0] = std::strcmp(argv[0], "add") == 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    event.data.data32[i] = InternAtom(c, argv[i]);
  }
  event.data.data32[3] = 1;  // from an application, as a title bar's request is
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  return 0;
}

int WindowManagerName(xcb_connection_t* c, xcb_window_t root) {
  const auto check = Cardinals(c, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
  if (check.size() != 1) {
    return 1;
  }
  auto* reply =
      xcb_get_property_reply(c,
                             xcb_get_property(c, 0, check[0], InternAtom(c, "_NET_WM_NAME"),
                                              InternAtom(c, "UTF8_STRING"), 0, 256),
                             nullptr);
  const bool named = reply && xcb_get_property_value_length(reply) > 0;
  if (named) {
    std::printf("%.*s\n", xcb_get_property_value_length(reply),
                static_cast<const char*>(xcb_get_property_value(reply)));
  }
  std::free(reply);
  return named ? 0 : 1;
}

// Running means holding the root window's redirection, which only one client can: a window
// manager names itself before it takes it, and a window mapped in between stays unmanaged.
int WindowManager(xcb_connection_t* c, xcb_window_t root) {
  const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  if (auto* error = xcb_request_check(
          c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect))) {
    std::free(error);
  } else {
    const uint32_t none = 0;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &none);
    xcb_flush(c);
    return 1;
  }
  return WindowManagerName(c, root);
}

// Menus and tooltips bypass the window manager, so they are the override-redirect windows.
int Popups(xcb_connection_t* c, xcb_window_t root) {
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) {
    return 1;
  }
  const xcb_window_t* children = xcb_query_tree_children(tree);
  int popups = 0;
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    if (attributes && attributes->override_redirect &&
        attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
      ++popups;
    }
    std::free(attributes);
  }
  std::free(tree);
  std::printf("%d\n", popups);
  return 0;
}

int StubbornDrag(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, int argc,
                 char** argv) {
  if (argc != 3) {
    return 2;
  }
  // Holding the redirection makes the window's own configure requests come to us instead.
  const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  if (auto* error = xcb_request_check(
          c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect))) {
    std::free(error);
    std::fprintf(stderr, "wmwin: a window manager is running\n");
    return 1;
  }
  const uint32_t size[] = {static_cast<uint32_t>(std::atoi(argv[0])),
                           static_cast<uint32_t>(std::atoi(argv[1]))};
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(c);
  int dropped = 0;
  platform::x11::WaitForEvent(
      c, platform::x11::Clock::now() + std::chrono::milliseconds(std::atoi(argv[2])),
      [&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) == XCB_CONFIGURE_REQUEST) {
          ++dropped;
        }
        return false;
      });
  const uint32_t none = 0;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &none);
  xcb_flush(c);
  std::printf("%d\n", dropped);
  return 0;
}

// Events queue up, so a change the program undoes at once is still seen here.
int Changed(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, int ms) {
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
  auto* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  auto* place =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
  if (!size || !place) {
    std::free(size);
    std::free(place);
    return 1;
  }
  const int x = place->dst_x, y = place->dst_y, width = size->width, height = size->height;
  std::free(size);
  std::free(place);
  std::printf("ready\n");
  std::fflush(stdout);
  const auto changed = platform::x11::WaitForEvent(
      c, platform::x11::Clock::now() + std::chrono::milliseconds(ms),
      [&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) {
          return false;
        }
        const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // Only the window manager's own notices tell the place on the screen.
        const bool moved = (event.response_type & 0x80) && (notify.x != x || notify.y != y);
        return notify.window == window &&
               (moved || notify.width != width || notify.height != height);
      });
  return changed ? 0 : 1;
}

int WorkArea(xcb_connection_t* c, const xcb_screen_t* screen) {
  const auto values = Cardinals(c, screen->root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
  if (values.size() >= 4) {
    std::printf("%u %u %u %u\n", values[0], values[1], values[2], values[3]);
  } else {
    std::printf("0 0 %u %u\n", screen->width_in_pixels, screen->height_in_pixels);
  }
  return 0;
}

// A window the tests can ask the window manager about without touching the program's.
int Bystander(xcb_connection_t* c, const xcb_screen_t* screen) {
  constexpr int16_t kSize = 16;
  const int16_t x = screen->width_in_pixels - kSize, y = screen->height_in_pixels - kSize;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t background = screen->black_pixel;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, x, y, kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                    &background);
  // A place the user chose, so the window manager keeps it clear of the program's window.
  uint32_t normal[18] = {1 | 4, 0, 0, 0, 0};  // USPosition, PPosition
  normal[1] = x;
  normal[2] = y;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, normal);
  const uint32_t hints[9] = {1, 0};  // InputHint, and no input
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                      hints);
  const uint32_t never = 0;  // the user has not used it: not to be focused when mapped
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, InternAtom(c, "_NET_WM_USER_TIME"),
                      XCB_ATOM_CARDINAL, 32, 1, &never);
  xcb_map_window(c, window);
  xcb_flush(c);
  std::printf("0x%x\n", window);
  std::fflush(stdout);
  for (;;) {
    pause();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wmwin COMMAND [WINDOW ...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "wmwin: cannot open the display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::string command = argv[1];
  const auto window = static_cast<xcb_window_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0);
  int status = 2;
  if (command == "bystander") {
    status = Bystander(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data);
  } else if (command == "wm") {
    status = WindowManager(c, root);
  } else if (command == "wm-name") {
    status = WindowManagerName(c, root);
  } else if (command == "workarea") {
    status = WorkArea(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data);
  } else if (command == "popups") {
    status = Popups(c, root);
  } else if (argc < 3) {
  } else if (command == "geometry") {
    status = Geometry(c, window);
  } else if (command == "extents") {
    status = Extents(c, window);
  } else if (command == "outer") {
    status = Outer(c, root, window);
  } else if (command == "hints") {
    status = Hints(c, window);
  } else if (command == "state") {
    status = State(c, window);
  } else if (command == "stubborn-drag") {
    status = StubbornDrag(c, root, window, argc - 3, argv + 3);
  } else if (command == "changed") {
    status = argc == 4 ? Changed(c, root, window, std::atoi(argv[3])) : 2;
  } else if (command == "net-state") {
    status = NetState(c, window, argc - 3, argv + 3);
  }
  platform::x11::Disconnect(c);
  return status;
}
