// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A compositor of the test's own, on libwayland-server, for one client over a socket pair:
// a seat without input devices and a data device manager, whose events the test sends when
// it chooses. It runs on a thread of its own while the client waits for answers, and step
// by step from the test's thread otherwise.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

class FakeCompositor {
 public:
  FakeCompositor();
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  // The client's end of the socket, for wl_display_connect_to_fd, which takes it over.
  int clientFd() const { return clientFd_; }

  void start();
  void stop();
  // Takes what the client has sent and sends what is queued for it.
  void step();

  // A new offer of UTF-8 text, and the selection with it, on the client's data device made
  // `device`th (from 0) that is still there; as a compositor sends them when the focus moves.
  void offerSelection(std::size_t device);
  std::size_t devices() const { return devices_.size(); }

  struct Requests;

 private:
  wl_display* display_ = nullptr;
  wl_client* client_ = nullptr;
  int clientFd_ = -1;
  std::vector<wl_resource*> devices_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};
