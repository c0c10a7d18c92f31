// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of the Wayland selection for the tests, over data-control: asks for the UTF-8 text
// through a pipe shrunk to one page (4 KiB), so that a writer of more than that must wait
// for it, and then
//   stall  never reads: says "full" once the writer has filled the pipe and "hung up" once
//          the writer has closed its end, then waits to be ended;
//   slow   lets the pipe fill up before each read and copies the text to standard output;
//          says on standard error how often it found the pipe full.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "data-control-v1-client.h"

namespace {

constexpr int kPipeSize = 4096;
constexpr const char* kType = "text/plain;charset=utf-8";

struct Reader {
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  zwlr_data_control_offer_v1* pending = nullptr;
  bool pendingHasText = false;
  zwlr_data_control_offer_v1* selection = nullptr;
  bool answered = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& reader = *static_cast<Reader*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !reader.seat) {
    reader.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    reader.manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
  }
}

const zwlr_data_control_offer_v1_listener kOfferListener = {
    [](void* data, zwlr_data_control_offer_v1*, const char* type) {
      if (std::strcmp(type, kType) == 0) {
        static_cast<Reader*>(data)->pendingHasText = true;
      }
    },
};

const zwlr_data_control_device_v1_listener kDeviceListener = {
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
      auto& reader = *static_cast<Reader*>(data);
      reader.pending = offer;
      reader.pendingHasText = false;
      zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, data);
    },
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
      auto& reader = *static_cast<Reader*>(data);
      reader.answered = true;
      if (offer && offer == reader.pending && reader.pendingHasText) {
        reader.selection = offer;
      }
    },
    [](void*, zwlr_data_control_device_v1*) {},
};

int Pending(int fd) {
  int bytes = 0;
  return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// Waits until the pipe holds a full page or the writer has gone; true where it was full.
bool UntilFull(int fd) {
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    poll(&wait, 1, -1);
    if (Pending(fd) >= kPipeSize) {
      return true;
    }
    if (wait.revents & (POLLHUP | POLLERR)) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

[[noreturn]] void Stall(int fd) {
  if (UntilFull(fd)) {
    std::printf("full\n");
  }
  pollfd wait{fd, 0, 0};
  while (poll(&wait, 1, -1) >= 0 && !(wait.revents & POLLHUP)) {
  }
  std::printf("hung up\n");
  for (;;) {
    pause();
  }
}

int Slow(int fd) {
  int full = 0;
  for (;;) {
    full += UntilFull(fd) ? 1 : 0;
    char buffer[kPipeSize];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) {
      break;
    }
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      std::perror("read");
      return 1;
    }
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), stdout) !=
        static_cast<std::size_t>(n)) {
      return 1;
    }
  }
  std::fflush(stdout);
  std::fprintf(stderr, "found the pipe full %d times\n", full);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "stall" && mode != "slow") {
    std::fprintf(stderr, "usage: %s stall|slow\n", argv[0]);
    return 2;
  }
  setvbuf(stdout, nullptr, mode == "stall" ? _IOLBF : _IOFBF, 0);

  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::perror("wl_display_connect");
    return 1;
  }
  Reader reader;
  wl_registry* registry = wl_display_get_registry(display);
  const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &registryListener, &reader);
  wl_display_roundtrip(display);
  if (!reader.seat || !reader.manager) {
    std::fprintf(stderr, "the compositor offers no data-control\n");
    return 1;
  }
  auto* device = zwlr_data_control_manager_v1_get_data_device(reader.manager, reader.seat);
  zwlr_data_control_device_v1_add_listener(device, &kDeviceListener, &reader);
  while (!reader.answered && wl_display_dispatch(display) >= 0) {
  }
  if (!reader.selection) {
    std::fprintf(stderr, "the selection offers no %s\n", kType);
    return 1;
  }

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    return 1;
  }
  if (fcntl(ends[0], F_SETPIPE_SZ, kPipeSize) != kPipeSize) {
    std::fprintf(stderr, "the pipe cannot be shrunk to %d bytes\n", kPipeSize);
    return 1;
  }
  zwlr_data_control_offer_v1_receive(reader.selection, kType, ends[1]);
  if (wl_display_roundtrip(display) < 0) {
    return 1;
  }
  // The writer's end is the holder's alone now: its close is the end of the text.
  close(ends[1]);
  if (mode == "stall") {
    Stall(ends[0]);
  }
  const int status = Slow(ends[0]);
  zwlr_data_control_offer_v1_destroy(reader.selection);
  zwlr_data_control_device_v1_destroy(device);
  zwlr_data_control_manager_v1_destroy(reader.manager);
  wl_seat_destroy(reader.seat);
  wl_registry_destroy(registry);
  // A server that sees the hang-up first drops what it had not yet read.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return status;
}
