// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::qt {

// Runs `step` from Qt's event loop whenever a descriptor turns readable or a deadline
// passes. After each step its owner says anew which descriptor and which deadline count:
// a read may open a new connection, a copy's handshake moves from its socket to the end of
// a process. Knows nothing of what the descriptor is.
class DescriptorWatch {
 public:
  explicit DescriptorWatch(std::function<void()> step);
  DescriptorWatch(const DescriptorWatch&) = delete;
  DescriptorWatch& operator=(const DescriptorWatch&) = delete;

  // Watches `fd` (none while negative) and the time `left` from now (none while empty).
  void follow(int fd, std::optional<std::chrono::milliseconds> left);
  // Runs the step once more from the event loop, for what a descriptor cannot show.
  void stepSoon();
  // Runs `then` after `delay`, unless this watch is gone by then.
  void after(std::chrono::milliseconds delay, std::function<void()> then);

 private:
  std::function<void()> step_;
  QTimer deadline_;
  QTimer soon_;
  std::unique_ptr<QSocketNotifier> notifier_;
  // The notifier last replaced: possibly the sender of the signal being handled.
  std::unique_ptr<QSocketNotifier> retired_;
};

}  // namespace platform::qt
