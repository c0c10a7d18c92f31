// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/holder.h"
#include "platform/wayland/bounded_read.h"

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

bool WaylandClipboard::startHolder(const std::string& text) {
  return holder::Start(holder_, text);
}

}  // namespace platform::wayland
