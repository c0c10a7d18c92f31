// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/wayland/bounded_read.h"

extern char** environ;

namespace platform::wayland {
namespace {

constexpr const char* kUtf8Text = "text/plain;charset=utf-8";
constexpr const char* kPlainText = "text/plain";

const wl_registry_listener kRegistryListener = {
    &WaylandClipboard::onGlobal,
    [](void*, wl_registry*, uint32_t) {},
};

const wl_data_offer_listener kOfferListener = {
    &WaylandClipboard::onMime,
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

// Drag-and-drop offers are the toolkit's business; this device only follows the selection,
// and forgets every offer as soon as a selection replaces it.
const wl_data_device_listener kDeviceListener = {
    &WaylandClipboard::onOffer,
    [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    &WaylandClipboard::onSelection,
};

}  // namespace

WaylandClipboard::WaylandClipboard(wl_display* display, std::string holder, Clipboard& fallback,
                                   std::chrono::milliseconds readDeadline)
    : display_(display),
      holder_(std::move(holder)),
      fallback_(fallback),
      readDeadline_(readDeadline) {
  if (!display_) {
    return;
  }
  queue_ = wl_display_create_queue(display_);
  wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
  registry_ = wl_display_get_registry(wrapper_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  wl_display_roundtrip_queue(display_, queue_);
  if (seat_ && manager_) {
    device_ = wl_data_device_manager_get_data_device(manager_, seat_);
    wl_data_device_add_listener(device_, &kDeviceListener, this);
    wl_display_flush(display_);
  }
}

WaylandClipboard::~WaylandClipboard() {
  for (const auto& [offer, mimes] : offers_) {
    wl_data_offer_destroy(offer);
  }
  if (device_) {
    wl_data_device_release(device_);
  }
  if (manager_) {
    wl_data_device_manager_destroy(manager_);
  }
  if (seat_) {
    wl_seat_destroy(seat_);
  }
  if (registry_) {
    wl_registry_destroy(registry_);
  }
  if (wrapper_) {
    wl_proxy_wrapper_destroy(wrapper_);
  }
  if (queue_) {
    wl_display_flush(display_);
    wl_event_queue_destroy(queue_);
  }
}

void WaylandClipboard::onGlobal(void* self, wl_registry* registry, uint32_t name,
                                const char* interface, uint32_t version) {
  auto& me = *static_cast<WaylandClipboard*>(self);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !me.seat_) {
    me.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0 && version >= 3) {
    // Version 3 is the first whose data device can be released.
    me.manager_ = static_cast<wl_data_device_manager*>(
        wl_registry_bind(registry, name, &wl_data_device_manager_interface, 3));
  } else if (std::strcmp(interface, "zwlr_data_control_manager_v1") == 0) {
    me.dataControl_ = true;
  }
}

void WaylandClipboard::onOffer(void* self, wl_data_device*, wl_data_offer* offer) {
  auto& me = *static_cast<WaylandClipboard*>(self);
  me.offers_[offer];
  wl_data_offer_add_listener(offer, &kOfferListener, self);
}

void WaylandClipboard::onMime(void* self, wl_data_offer* offer, const char* mime) {
  auto& me = *static_cast<WaylandClipboard*>(self);
  const auto found = me.offers_.find(offer);
  // Only the two text types matter; a source may offer thousands of others.
  if (found != me.offers_.end() &&
      (std::strcmp(mime, kUtf8Text) == 0 || std::strcmp(mime, kPlainText) == 0)) {
    found->second.emplace_back(mime);
  }
}

void WaylandClipboard::onSelection(void* self, wl_data_device*, wl_data_offer* offer) {
  auto& me = *static_cast<WaylandClipboard*>(self);
  // Every earlier offer is stale now, the drag-and-drop ones included.
  for (auto it = me.offers_.begin(); it != me.offers_.end();) {
    if (it->first != offer) {
      wl_data_offer_destroy(it->first);
      it = me.offers_.erase(it);
    } else {
      ++it;
    }
  }
  me.selection_ = offer;
}

ClipboardText WaylandClipboard::text(std::size_t maxBytes) {
  const auto deadline = Clock::now() + readDeadline_;
  if (!device_ || wl_display_roundtrip_queue(display_, queue_) < 0 || !selection_) {
    return {};
  }
  const auto& mimes = offers_[selection_];
  const bool utf8 = std::find(mimes.begin(), mimes.end(), kUtf8Text) != mimes.end();
  if (!utf8 && std::find(mimes.begin(), mimes.end(), kPlainText) == mimes.end()) {
    return {};
  }
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return {};
  }
  wl_data_offer_receive(selection_, utf8 ? kUtf8Text : kPlainText, pipe[1]);
  wl_display_flush(display_);
  close(pipe[1]);
  ClipboardText read = ReadBounded(pipe[0], maxBytes, deadline);
  close(pipe[0]);
  return read;
}

void WaylandClipboard::textWhenReady(std::size_t maxBytes,
                                     std::function<void(ClipboardText)> done) {
  if (activated_ || !device_) {
    done(text(maxBytes));
    return;
  }
  pending_.emplace(maxBytes, std::move(done));
}

void WaylandClipboard::windowActivated() {
  activated_ = true;
  if (pending_) {
    auto [maxBytes, done] = std::move(*pending_);
    pending_.reset();
    done(text(maxBytes));
  }
}

bool WaylandClipboard::clear() {
  if (fallbackHolds_) {
    fallbackHolds_ = false;
    return fallback_.clear();
  }
  // The next copy replaces the selection anyway; an empty one is nothing to hold.
  return true;
}

bool WaylandClipboard::setText(const std::string& text) {
  if (dataControl_ && startHolder(text)) {
    fallbackHolds_ = false;
    return true;
  }
  fallbackHolds_ = fallback_.setText(text);
  return fallbackHolds_;
}

// The holder reads the text from a pipe, takes the selection, then reports "ok" and
// detaches; so when this returns true, a paste anywhere sees the new text.
bool WaylandClipboard::startHolder(const std::string& text) {
  if (holder_.empty() || access(holder_.c_str(), X_OK) != 0) {
    return false;
  }
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {holder_.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, holder_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }

  // A holder that died early must not kill us with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(in[1], text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    written = n > 0;
    done += written ? static_cast<std::size_t>(n) : 0;
  }
  close(in[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  char answer[3] = {};
  std::size_t got = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (written && got < 3) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd fd{out[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    const ssize_t n = read(out[0], answer + got, 3 - got);
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(out[0]);
  // The process we started is the one that detaches: it exits once the holder is on its
  // own, so this wait is short, and nothing is left for us to reap later.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && got == 3 && std::string_view(answer, 3) == "ok\n";
}

}  // namespace platform::wayland
