// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took from exec to the first frame of its
// top-level window that shows the expected content. The server tells us of every drawing
// into the window (XDamage); after each one the probe reads the expected pixels back, so
// nothing is polled and a frame that comes before the content is right does not count.
//   frame_probe [--expect X,Y,RRGGBB]... [--focus] [--steady COMMAND] PROGRAM [ARGS...]
// A negative Y counts from the window's bottom. With --focus, the probe gives the window the
// input focus as soon as the server reports its map, as a window manager does. Prints one line:
// "map_us=N frame_us=N frames=N", frames being the drawings up to the right one;
// frame_us=-1 if the content never came. With --steady, once the right frame has come and
// the window has gone a second without drawing, the probe runs COMMAND with the program's
// process id as its last argument (callgrind_control -d, say) and waits for it, before it
// closes the window.

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/xcb_util.h"
#include "xclient.h"

extern char** environ;

namespace {

struct Expected {
  int x, y;
  std::uint32_t rgb;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

bool Shows(xcb_connection_t* c, xcb_window_t window, const std::vector<Expected>& expected) {
  auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry) {
    return false;
  }
  for (const Expected& e : expected) {
    const int y = e.y < 0 ? geometry->height + e.y : e.y;
    auto image = Own(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(e.x),
                      static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 3) {
      return false;
    }
    const std::uint8_t* p = xcb_get_image_data(image.get());
    if ((std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]) != e.rgb) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Expected> expected;
  int first = 1;
  while (first + 1 < argc && std::strcmp(argv[first], "--expect") == 0) {
    Expected e{};
    if (std::sscanf(argv[first + 1], "%d,%d,%x", &e.x, &e.y, &e.rgb) != 3) {
      break;
    }
    expected.push_back(e);
    first += 2;
  }
  bool focus = false;
  if (first < argc && std::strcmp(argv[first], "--focus") == 0) {
    focus = true;
    ++first;
  }
  const char* steady = nullptr;
  if (first + 1 < argc && std::strcmp(argv[first], "--steady") == 0) {
    steady = argv[first + 1];
    first += 2;
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: frame_probe [--expect X,Y,RRGGBB]... [--focus] [--steady COMMAND] "
                 "PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "frame_probe: cannot open display\n");
    return 1;
  }
  auto damage = Own(xcb_damage_query_version_reply(
      c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
  if (!damage || !extension || !extension->present) {
    std::fprintf(stderr, "frame_probe: the server has no DAMAGE extension\n");
    return 1;
  }
  const std::uint8_t damageNotify = extension->first_event + XCB_DAMAGE_NOTIFY;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  // A round trip, so the server has our event mask before the program starts.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const auto since = [start] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
    std::perror("frame_probe: spawn");
    return 1;
  }
  const auto deadline = start + std::chrono::seconds(steady ? 20 : 10);
  xcb_window_t mapped = XCB_WINDOW_NONE;
  long long mapUs = -1, frameUs = -1;
  int frames = 0;
  // With --steady: the last drawing's time, until a quiet second has passed after it.
  constexpr long long kQuietUs = 1'000'000;
  long long lastDrawingUs = -1;
  const auto waiting = [&] {
    if (frameUs < 0) {
      return true;
    }
    return steady != nullptr && since() - lastDrawingUs < kQuietUs;
  };
  while (waiting() && std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (!event) {
      if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "frame_probe: lost the display\n");
        return 1;
      }
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    const std::uint8_t type = event->response_type & ~0x80;
    if (type == XCB_CREATE_NOTIFY) {
      // Watch every drawable top-level window from its creation, so that no drawing can
      // come before the watch; the program's input-only windows take none.
      const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
      auto attributes = Own(xcb_get_window_attributes_reply(
          c, xcb_get_window_attributes(c, create->window), nullptr));
      if (attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
        xcb_damage_create(c, xcb_generate_id(c), create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      }
    } else if (type == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (!map->override_redirect && mapped == XCB_WINDOW_NONE) {
        mapped = map->window;
        mapUs = since();
        if (focus) {
          xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, mapped, XCB_CURRENT_TIME);
          xcb_flush(c);
        }
      }
    } else if (type == damageNotify) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
      const long long at = since();
      // Emptied first, so a drawing while we look raises the next event.
      xcb_damage_subtract(c, notify->damage, XCB_NONE, XCB_NONE);
      if (notify->drawable == mapped) {
        lastDrawingUs = at;
        if (frameUs < 0) {
          ++frames;
          if (Shows(c, mapped, expected)) {
            frameUs = at;
          }
        }
      }
    }
    std::free(event);
  }

  if (steady != nullptr && frameUs >= 0) {
    const std::string command = std::string(steady) + " " + std::to_string(pid) + " >/dev/null";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "frame_probe: %s failed\n", command.c_str());
    }
  }
  xclient::CloseAndReap(c, mapped, pid);
  platform::x11::Disconnect(c);
  std::printf("map_us=%lld frame_us=%lld frames=%d\n", mapUs, frameUs, frames);
  return frameUs < 0 ? 1 : 0;
}
