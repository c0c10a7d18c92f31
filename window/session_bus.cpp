// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/session_bus.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/x11/xcb_util.h"

namespace composition {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string MachineId() {
  for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    std::ifstream file(path);
    std::string id;
    if (std::getline(file, id) && id.size() == 32) {
      return id;
    }
  }
  return {};
}

// The address of the session bus that dbus-launch started for this user on this X display,
// as it leaves it there for the next program: on the window that owns a selection named for
// the user and the machine. Empty where there is none.
std::string BusOfDisplay() {
  const passwd* user = getpwuid(getuid());
  const std::string machine = MachineId();
  if (!Set("DISPLAY") || !user || machine.empty()) {
    return {};
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::string address;
  if (!xcb_connection_has_error(c)) {
    using platform::x11::Reply;
    const auto atoms = platform::x11::InternAtoms(
        c, {std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine,
            "_DBUS_SESSION_BUS_ADDRESS"});
    const xcb_atom_t selection = atoms[0], property = atoms[1];
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (owner && owner->owner != XCB_WINDOW_NONE) {
      Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
          c, xcb_get_property(c, 0, owner->owner, property, XCB_ATOM_STRING, 0, 1024), nullptr));
      if (reply && reply->format == 8) {
        address.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
      }
    }
  }
  xcb_disconnect(c);
  return address;
}

}  // namespace

void StartNoSessionBus() {
  if (Set("DBUS_SESSION_BUS_ADDRESS")) {
    return;
  }
  // The user's bus, which libdbus looks for there before it starts one.
  struct stat bus {};
  if (Set("XDG_RUNTIME_DIR") &&
      stat((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), &bus) == 0 &&
      S_ISSOCK(bus.st_mode)) {
    return;
  }
  const std::string address = BusOfDisplay();
  // Otherwise an address that no bus can have: connecting fails at once, and nothing is
  // started.
  setenv("DBUS_SESSION_BUS_ADDRESS", address.empty() ? "unix:path=/dev/null" : address.c_str(), 1);
}

}  // namespace composition
