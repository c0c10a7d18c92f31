// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, from the X server's own MapNotify, how long it took from
// exec to its first top-level window being mapped; then its peak memory and the shared
// libraries it has mapped, and closes the window as a window manager would.
//   map_probe PROGRAM [ARGS...]
// Prints one line: "map_us=N vmhwm_kib=N libs=N".

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/x11/xcb_util.h"
#include "xclient.h"

extern char** environ;

namespace {

long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

std::size_t SharedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
      libraries.insert(line.substr(slash));
    }
  }
  return libraries.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_probe PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "map_probe: cannot open display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  // A round trip, so the server has our event mask before the program starts.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror("map_probe: spawn");
    return 1;
  }
  xcb_window_t mapped = XCB_WINDOW_NONE;
  while (mapped == XCB_WINDOW_NONE) {
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (!event) {
      std::fprintf(stderr, "map_probe: lost the display\n");
      return 1;
    }
    if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (!map->override_redirect) {
        mapped = map->window;
      }
    }
    std::free(event);
  }
  const auto mapUs = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  // Let the first paint and the start-up work settle before reading the peak.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long peak = PeakKib(pid);
  const std::size_t libs = SharedLibraries(pid);

  xclient::CloseAndReap(c, mapped, pid);
  platform::x11::Disconnect(c);
  std::printf("map_us=%lld vmhwm_kib=%ld libs=%zu\n", static_cast<long long>(mapUs), peak, libs);
  return 0;
}
