// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A hostile clipboard source for the tests: takes the Wayland selection over data-control
// and then, asked for the text, never writes (never), writes one byte every half second
// (slow), writes 16 MiB (huge), answers FF8000 for UTF-8 text and 336699 for plain text
// (types), offers plain text only and answers 336699 (plain), answers 336699 when it gets
// SIGUSR1 (cue), or writes 33 at once and the rest, 6699, on SIGUSR1 (pause). Besides the
// text it offers a type of its own, so a test can see that the selection is this source's
// without asking it for anything. Prints "asked" when a reader asks for the text and
// "closed" when the reader has closed its end; on its cue "answered after N ms" (N since
// it was asked), or "too late" where no reader was still waiting.

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data-control-v1-client.h"

namespace {

enum class Mode { Never, Slow, Huge, Types, Plain, Cue, Pause };

struct Transfer {
  int fd;
  std::chrono::steady_clock::time_point asked = std::chrono::steady_clock::now();
  std::size_t sent = 0;
};

struct Source {
  Mode mode = Mode::Never;
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  std::vector<Transfer> transfers;
  bool cancelled = false;
};

constexpr std::size_t kHuge = 16u << 20;

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& source = *static_cast<Source*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !source.seat) {
    source.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    source.manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
  }
}

const zwlr_data_control_source_v1_listener kSourceListener = {
    [](void* data, zwlr_data_control_source_v1*, const char* type, int32_t fd) {
      const Mode mode = static_cast<Source*>(data)->mode;
      if (mode == Mode::Types || mode == Mode::Plain) {
        const char* text = std::strcmp(type, "text/plain;charset=utf-8") == 0 ? "FF8000" : "336699";
        [[maybe_unused]] const ssize_t n = write(fd, text, std::strlen(text));
        close(fd);
        std::printf("asked\nclosed\n");
        return;
      }
      fcntl(fd, F_SETFL, O_NONBLOCK);
      if (mode == Mode::Pause) {
        [[maybe_unused]] const ssize_t n = write(fd, "33", 2);
      }
      static_cast<Source*>(data)->transfers.push_back({fd});
      std::printf("asked\n");
    },
    [](void* data, zwlr_data_control_source_v1*) { static_cast<Source*>(data)->cancelled = true; },
};

const zwlr_data_control_device_v1_listener kDeviceListener = {
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
      zwlr_data_control_offer_v1_destroy(offer);
    },
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
    [](void* data, zwlr_data_control_device_v1*) { static_cast<Source*>(data)->cancelled = true; },
};

// Writes what the mode allows now; false once the transfer is over.
bool Feed(Mode mode, Transfer& transfer) {
  static const std::string chunk(64 * 1024, 'A');
  const std::size_t want = mode == Mode::Slow ? 1 : std::min(chunk.size(), kHuge - transfer.sent);
  const ssize_t n = write(transfer.fd, chunk.data(), want);
  if (n > 0) {
    transfer.sent += static_cast<std::size_t>(n);
  } else if (errno != EAGAIN && errno != EINTR) {
    return false;
  }
  return !(mode == Mode::Huge && transfer.sent >= kHuge);
}

// The cue: answers every reader still waiting, and says how long each has waited.
void Answer(Source& source) {
  if (source.transfers.empty()) {
    std::printf("too late\n");
  }
  const std::string rest = source.mode == Mode::Pause ? "6699" : "336699";
  for (const auto& transfer : source.transfers) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - transfer.asked);
    if (write(transfer.fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size())) {
      std::printf("answered after %lld ms\n", static_cast<long long>(waited.count()));
    } else {
      std::printf("too late\n");
    }
    close(transfer.fd);
  }
  source.transfers.clear();
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  Source source;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "slow") {
    source.mode = Mode::Slow;
  } else if (mode == "huge") {
    source.mode = Mode::Huge;
  } else if (mode == "types") {
    source.mode = Mode::Types;
  } else if (mode == "plain") {
    source.mode = Mode::Plain;
  } else if (mode == "cue") {
    source.mode = Mode::Cue;
  } else if (mode == "pause") {
    source.mode = Mode::Pause;
  } else if (mode != "never") {
    std::fprintf(stderr, "usage: %s never|slow|huge|types|plain|cue|pause\n", argv[0]);
    return 2;
  }

  // The cue comes as a signal, read among the other descriptors.
  sigset_t cue;
  sigemptyset(&cue);
  sigaddset(&cue, SIGUSR1);
  sigprocmask(SIG_BLOCK, &cue, nullptr);
  const int cues = signalfd(-1, &cue, SFD_CLOEXEC);
  if (cues < 0) {
    std::perror("signalfd");
    return 1;
  }

  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::perror("wl_display_connect");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &registryListener, &source);
  wl_display_roundtrip(display);
  if (!source.seat || !source.manager) {
    std::fprintf(stderr, "the compositor offers no data-control\n");
    return 1;
  }
  auto* offer = zwlr_data_control_manager_v1_create_data_source(source.manager);
  zwlr_data_control_source_v1_add_listener(offer, &kSourceListener, &source);
  for (const char* type : {"text/plain;charset=utf-8", "text/plain", "application/x-tintar-test"}) {
    if (source.mode != Mode::Plain || std::strcmp(type, "text/plain;charset=utf-8") != 0) {
      zwlr_data_control_source_v1_offer(offer, type);
    }
  }
  auto* device = zwlr_data_control_manager_v1_get_data_device(source.manager, source.seat);
  zwlr_data_control_device_v1_add_listener(device, &kDeviceListener, &source);
  zwlr_data_control_device_v1_set_selection(device, offer);
  wl_display_roundtrip(display);

  setvbuf(stdout, nullptr, _IOLBF, 0);
  while (!source.cancelled) {
    // A write end reports POLLERR once the reader has closed its end, even unasked.
    std::vector<pollfd> fds{{wl_display_get_fd(display), POLLIN, 0}};
    for (const auto& transfer : source.transfers) {
      fds.push_back({transfer.fd, static_cast<short>(source.mode == Mode::Huge ? POLLOUT : 0), 0});
    }
    fds.push_back({cues, POLLIN, 0});
    wl_display_flush(display);
    const int timeout = source.mode == Mode::Slow && !source.transfers.empty() ? 500 : -1;
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      break;
    }
    if ((fds[0].revents & POLLIN) && wl_display_dispatch(display) < 0) {
      break;
    }
    const bool cued = fds.back().revents & POLLIN;
    fds.pop_back();
    for (std::size_t i = fds.size() - 1; i >= 1; --i) {
      auto& transfer = source.transfers[i - 1];
      const bool gone = fds[i].revents & (POLLERR | POLLHUP);
      // The never and cue sources keep their descriptors open and silent.
      const bool feeds = source.mode == Mode::Slow || source.mode == Mode::Huge;
      if (gone || (feeds && !Feed(source.mode, transfer))) {
        close(transfer.fd);
        source.transfers.erase(source.transfers.begin() + static_cast<std::ptrdiff_t>(i - 1));
        std::printf("closed\n");
      }
    }
    // After the readers that have gone: a cue that finds none is too late.
    if (cued) {
      signalfd_siginfo info;
      [[maybe_unused]] const ssize_t n = read(cues, &info, sizeof info);
      Answer(source);
    }
  }
  // A server that sees the hang-up first drops what it had not yet read.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
