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

#include "data-control-v1-client.h"

namespace {

struct Holder {
  std::string text;
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  bool done = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& holder = *static_cast<Holder*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !holder.seat) {
    holder.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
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
    // This holder reads nothing: whatever the compositor offers it is dropped at once.
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
      zwlr_data_control_offer_v1_destroy(offer);
    },
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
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
  wl_registry* registry = wl_display_get_registry(display);
  const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &registryListener, &holder);
  wl_display_roundtrip(display);
  if (!holder.seat || !holder.manager) {
    return 1;
  }
  auto* source = zwlr_data_control_manager_v1_create_data_source(holder.manager);
  zwlr_data_control_source_v1_add_listener(source, &kSourceListener, &holder);
  for (const char* mime :
       {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"}) {
    zwlr_data_control_source_v1_offer(source, mime);
  }
  auto* device = zwlr_data_control_manager_v1_get_data_device(holder.manager, holder.seat);
  zwlr_data_control_device_v1_add_listener(device, &kDeviceListener, &holder);
  zwlr_data_control_device_v1_set_selection(device, source);
  // Once the compositor has answered, the selection is ours, or we were cancelled already.
  if (wl_display_roundtrip(display) < 0 || holder.done) {
    return 1;
  }
  if (!platform::holder::ConfirmHeld()) {
    return 1;
  }
  while (!holder.done && wl_display_dispatch(display) >= 0) {
  }
  wl_display_disconnect(display);
  return 0;
}
