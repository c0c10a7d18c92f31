// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fake_compositor.h"

#include <sys/socket.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>

namespace {

// Runs a small Wayland server inside the test process, with a seat that has no input devices and a
// data device manager that shows each selection set back to its device. The client connects
// through one end of a socket pair. Binding the manager passes the compositor on as user data,
// from there to each data device, and the devices are listed so that a test can offer a selection
// to one by index. Requests are handled either by the thread between start and stop or by step;
// libwayland's server side is not thread-safe, so step and offerSelection belong outside that
// time.
FakeCompositor& Of(wl_resource* resource) {
  return *static_cast<FakeCompositor*>(wl_resource_get_user_data(resource));
}

}  // namespace

struct FakeCompositor::Requests {
  static void SendSelection(wl_resource* device);
  // The entries follow the protocol's order: accept, receive, destroy, finish, set_actions.
  // receive closes the descriptor unwritten, so a reader gets end of file once no other copy of
  // the write end is open.
  static constexpr struct wl_data_offer_interface kOffer = {
      [](wl_client*, wl_resource*, uint32_t, const char*) {},
      [](wl_client*, wl_resource*, const char*, int32_t fd) { close(fd); },
      [](wl_client*, wl_resource* offer) { wl_resource_destroy(offer); },
      [](wl_client*, wl_resource*) {},
      [](wl_client*, wl_resource*, uint32_t, uint32_t) {},
  };
  // The offered types are not kept; the selection shown back names a fixed type instead.
  static constexpr struct wl_data_source_interface kSource = {
      [](wl_client*, wl_resource*, const char*) {},
      [](wl_client*, wl_resource* source) { wl_resource_destroy(source); },
      [](wl_client*, wl_resource*, uint32_t) {},
  };
  // A selection set is shown back to the device that set it, as compositors do.
  static constexpr struct wl_data_device_interface kDevice = {
      [](wl_client*, wl_resource*, wl_resource*, wl_resource*, wl_resource*, uint32_t) {},
      [](wl_client*, wl_resource* device, wl_resource*, uint32_t) { SendSelection(device); },
      [](wl_client*, wl_resource* device) { wl_resource_destroy(device); },
  };
  static constexpr struct wl_data_device_manager_interface kManager = {
      [](wl_client* client, wl_resource* manager, uint32_t id) {
        wl_resource* source = wl_resource_create(client, &wl_data_source_interface,
                                                 wl_resource_get_version(manager), id);
        wl_resource_set_implementation(source, &kSource, nullptr, nullptr);
      },
      [](wl_client* client, wl_resource* manager, uint32_t id, wl_resource*) {
        wl_resource* device = wl_resource_create(client, &wl_data_device_interface,
                                                 wl_resource_get_version(manager), id);
        FakeCompositor& me = Of(manager);
        // The last function runs whenever the device goes, by request or with its client, and
        // keeps dead pointers out of devices_. Later devices then move down by one index.
        wl_resource_set_implementation(device, &kDevice, &me, [](wl_resource* gone) {
          auto& devices = Of(gone).devices_;
          devices.erase(std::find(devices.begin(), devices.end(), gone));
        });
        me.devices_.push_back(device);
      },
  };
  // No input devices: nothing asks for one.
  static constexpr struct wl_seat_interface kSeat = {
      [](wl_client*, wl_resource*, uint32_t) {},
      [](wl_client*, wl_resource*, uint32_t) {},
      [](wl_client*, wl_resource*, uint32_t) {},
      [](wl_client*, wl_resource*) {},
  };

  static void BindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, version, id);
    wl_resource_set_implementation(seat, &kSeat, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
  }
  static void BindManager(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* manager =
        wl_resource_create(client, &wl_data_device_manager_interface, version, id);
    wl_resource_set_implementation(manager, &kManager, data, nullptr);
  }
};

void FakeCompositor::Requests::SendSelection(wl_resource* device) {
  // The id 0 lets the server choose one, since here it is the server that creates the object. The
  // order below is the protocol's: introduce the offer, name its types, then make it the
  // selection.
  wl_resource* offer = wl_resource_create(wl_resource_get_client(device), &wl_data_offer_interface,
                                          wl_resource_get_version(device), 0);
  wl_resource_set_implementation(offer, &kOffer, nullptr, nullptr);
  wl_data_device_send_data_offer(device, offer);
  wl_data_offer_send_offer(offer, "text/plain;charset=utf-8");
  wl_data_device_send_selection(device, offer);
}

FakeCompositor::FakeCompositor() {
  display_ = wl_display_create();
  wl_global_create(display_, &wl_seat_interface, 3, nullptr, Requests::BindSeat);
  // Version 3 is the one that brings finish and set_actions. `this` arrives in BindManager as
  // data.
  wl_global_create(display_, &wl_data_device_manager_interface, 3, this, Requests::BindManager);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
    // The client object takes over its end of the pair; the other end is left for the side under
    // test.
    client_ = wl_client_create(display_, fds[0]);
    clientFd_ = fds[1];
  }
}

FakeCompositor::~FakeCompositor() {
  // The thread must be gone before the display is. Clients go next, while devices_ still exists,
  // because destroying their devices runs the handler that erases from it.
  stop();
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
}

void FakeCompositor::start() {
  running_ = true;
  thread_ = std::thread([this] {
    while (running_) {
      // Waits at most 10 ms, so that stop is noticed without traffic. Events sent by handlers are
      // only buffered until the flush.
      wl_event_loop_dispatch(wl_display_get_event_loop(display_), 10);
      wl_display_flush_clients(display_);
    }
  });
}

void FakeCompositor::stop() {
  running_ = false;
  // Makes stop harmless if start was never called or stop has already run, as may be the case in
  // the destructor.
  if (thread_.joinable()) {
    thread_.join();
  }
}

void FakeCompositor::step() {
  // A timeout of 0 handles what has already arrived and never waits.
  wl_event_loop_dispatch(wl_display_get_event_loop(display_), 0);
  wl_display_flush_clients(display_);
}

void FakeCompositor::offerSelection(std::size_t device) {
  // at() throws if the client has not yet created that many devices.
  Requests::SendSelection(devices_.at(device));
  wl_display_flush_clients(display_);
}
