// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tintar-wayland-clipboard: keeps a copied text on the Wayland clipboard after the window
// has closed. Reads the text from standard input, takes the selection over the compositor's
// data-control protocol (which needs no window), answers "ok" on standard output, then
// serves paste requests until another client sets the selection or the compositor goes.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/deadline.h"
#include "platform/holder.h"
#include "platform/wayland/text_types.h"

#include "data-control-v1-client.h"

namespace {

struct Holder {
  std::string text;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  zwlr_data_control_source_v1* source = nullptr;
  zwlr_data_control_device_v1* device = nullptr;
  bool done = false;
};

// Every object the holder made, before the connection goes: the display frees only its own.
// Offers read but not yet handed to their handler are made objects too.
int Disconnect(wl_display* display, Holder& holder, int status) {
  wl_display_dispatch_pending(display);
  if (holder.device) {
    zwlr_data_control_device_v1_destroy(holder.device);
  }
  if (holder.source) {
    zwlr_data_control_source_v1_destroy(holder.source);
  }
  if (holder.manager) {
    zwlr_data_control_manager_v1_destroy(holder.manager);
  }
  if (holder.seat) {
    wl_seat_destroy(holder.seat);
  }
  if (holder.registry) {
    wl_registry_destroy(holder.registry);
  }
  wl_display_disconnect(display);
  return status;
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& holder = *static_cast<Holder*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !holder.seat) {
    holder.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 &&
             !holder.manager) {
    holder.manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
  }
}

// A reader that stops reading must not stall the holder: the write gives up after a while.
void Send(const std::string& text, int fd) {
  fcntl(fd, F_SETFL, O_NONBLOCK);
  const auto deadline = platform::Clock::now() + std::chrono::seconds(1);
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n == 0 || errno != EAGAIN || !platform::WaitUntil(fd, POLLOUT, deadline)) {
      break;
    }
  }
  close(fd);
}

const zwlr_data_control_source_v1_listener kSourceListener = {
    [](void* data, zwlr_data_control_source_v1*, const char*, int32_t fd) {
      Send(static_cast<Holder*>(data)->text, fd);
    },
    [](void* data, zwlr_data_control_source_v1*) { static_cast<Holder*>(data)->done = true; },
};

const zwlr_data_control_device_v1_listener kDeviceListener = {
    // This holder reads nothing: whatever the compositor offers is dropped once it is named
    // as the selection, which follows every offer. libwayland 1.21 never frees an offer
    // destroyed in the handler of the event that made it.
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
      if (offer) {
        zwlr_data_control_offer_v1_destroy(offer);
      }
    },
    [](void* data, zwlr_data_control_device_v1*) { static_cast<Holder*>(data)->done = true; },
};

}  // namespace

int main() {
  if (!platform::holder::OpenStandardDescriptors() || !platform::holder::Detach()) {
    return 1;
  }

  Holder holder;
  holder.text = platform::holder::ReadText(STDIN_FILENO);

  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    return 1;
  }
  holder.registry = wl_display_get_registry(display);
  const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(holder.registry, &registryListener, &holder);
  wl_display_roundtrip(display);
  if (!holder.seat || !holder.manager) {
    return Disconnect(display, holder, 1);
  }
  holder.source = zwlr_data_control_manager_v1_create_data_source(holder.manager);
  zwlr_data_control_source_v1_add_listener(holder.source, &kSourceListener, &holder);
  for (const char* mime : platform::wayland::kOfferedTextTypes) {
    zwlr_data_control_source_v1_offer(holder.source, mime);
  }
  holder.device = zwlr_data_control_manager_v1_get_data_device(holder.manager, holder.seat);
  zwlr_data_control_device_v1_add_listener(holder.device, &kDeviceListener, &holder);
  zwlr_data_control_device_v1_set_selection(holder.device, holder.source);
  // Once the compositor has answered, the selection is ours, or we were cancelled already.
  if (wl_display_roundtrip(display) < 0 || holder.done) {
    return Disconnect(display, holder, 1);
  }
  if (!platform::holder::ConfirmHeld()) {
    return Disconnect(display, holder, 1);
  }
  while (!holder.done && wl_display_dispatch(display) >= 0) {
  }
  return Disconnect(display, holder, 0);
}
