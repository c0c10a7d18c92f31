// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/descriptor_watch.h"

namespace platform::qt {

DescriptorWatch::DescriptorWatch(std::function<void()> step) : step_(std::move(step)) {
  // A deadline that passes runs the step once; follow() must set the next.
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] { step_(); });
  soon_.setSingleShot(true);
  QObject::connect(&soon_, &QTimer::timeout, &soon_, [this] { step_(); });
}

void DescriptorWatch::follow(int fd, std::optional<std::chrono::milliseconds> left) {
  // The same descriptor keeps its notifier; going from 5 to -1 retires it and makes no new one.
  if (notifier_ && notifier_->socket() != fd) {
    // Deleted only at the next change, since this may run inside its own signal.
    notifier_->setEnabled(false);
    // Leaves notifier_ empty for the test below, and deletes the one retired before.
    retired_ = std::move(notifier_);
  }
  if (fd >= 0 && !notifier_) {
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &deadline_, [this] { step_(); });
  }
  if (left) {
    // A running timer starts over, so the time counts from this call.
    deadline_.start(*left);
  } else {
    deadline_.stop();
  }
}

void DescriptorWatch::stepSoon() {
  // Calls made before the event loop runs share one timer, and so one step.
  soon_.start(0);
}

void DescriptorWatch::after(std::chrono::milliseconds delay, std::function<void()> then) {
  QTimer::singleShot(delay, &deadline_, std::move(then));
}

}  // namespace platform::qt
