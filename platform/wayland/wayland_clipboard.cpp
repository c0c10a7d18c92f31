// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/deadline.h"
#include "platform/holder.h"
#include "platform/wayland/text_types.h"

namespace platform::wayland {
namespace {

// Besides the text types, the program's own selection offers a type of its own: seeing it
// in the selection the compositor announces tells that the selection is still ours.
constexpr const char* kOwnType = "application/x-tintar-copy";
struct Globals {
  wl_registry* registry = nullptr;
  uint32_t seat = 0, seatVersion = 0;
  uint32_t manager = 0, managerVersion = 0;
  bool dataControl = false;
  bool done = false;
};

// Waits for `done` on `queue`, reading the connection alongside the toolkit's own reader
// (libwayland lets each thread read in turn), never past the deadline.
bool WaitQueue(wl_display* display, wl_event_queue* queue, const bool& done,
               Clock::time_point deadline) {
  while (!done) {
    if (wl_display_prepare_read_queue(display, queue) != 0) {
      if (wl_display_dispatch_queue_pending(display, queue) < 0) {
        return false;
      }
      continue;
    }
    wl_display_flush(display);
    if (!WaitUntil(wl_display_get_fd(display), POLLIN, deadline)) {
      wl_display_cancel_read(display);
      return false;
    }
    if (wl_display_read_events(display) < 0 ||
        wl_display_dispatch_queue_pending(display, queue) < 0) {
      return false;
    }
  }
  return true;
}

// The later of two serials, which wrap around.
bool Later(uint32_t serial, uint32_t than) {
  return static_cast<int32_t>(serial - than) > 0;
}

}  // namespace

struct WaylandClipboard::Listeners {
  static void global(void* data, wl_registry*, uint32_t name, const char* interface,
                     uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat) {
      globals.seat = name;
      globals.seatVersion = version;
    } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
      globals.manager = name;
      globals.managerVersion = version;
    } else if (std::strcmp(interface, "zwlr_data_control_manager_v1") == 0) {
      globals.dataControl = true;
    }
  }

  static void capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& me = *static_cast<WaylandClipboard*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !me.keyboard_) {
      me.keyboard_ = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(me.keyboard_, &kKeyboard, data);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && me.keyboard_) {
      wl_keyboard_release(me.keyboard_);
      me.keyboard_ = nullptr;
      me.keyboardFocused_ = false;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !me.pointer_) {
      me.pointer_ = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(me.pointer_, &kPointer, data);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && me.pointer_) {
      wl_pointer_release(me.pointer_);
      me.pointer_ = nullptr;
    }
  }

  static void serial(void* data, uint32_t serial) {
    static_cast<WaylandClipboard*>(data)->Newer(serial);
  }

  static void send(void* data, wl_data_source* source, const char*, int32_t fd) {
    auto& me = *static_cast<WaylandClipboard*>(data);
    // A reader that stops reading costs the window no more than the deadline.
    const auto deadline = Clock::now() + me.deadline_;
    if (source == me.source_ && fcntl(fd, F_SETFL, O_NONBLOCK) == 0) {
      std::size_t sent = 0;
      while (sent < me.text_.size()) {
        const ssize_t n = write(fd, me.text_.data() + sent, me.text_.size() - sent);
        if (n > 0) {
          sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else if (n == 0 || errno != EAGAIN || !WaitUntil(fd, POLLOUT, deadline)) {
          break;
        }
      }
    }
    close(fd);
  }

  static void cancelled(void* data, wl_data_source* source) {
    auto& me = *static_cast<WaylandClipboard*>(data);
    if (source == me.source_) {
      me.dropSource();
      me.copyLost();
    } else {
      wl_data_source_destroy(source);
    }
  }

  static void offer(void*, wl_data_device*, wl_data_offer* offer) {
    wl_data_offer_add_listener(offer, &kOffer, nullptr);
  }

  static void type(void*, wl_data_offer* offer, const char* type) {
    if (std::strcmp(type, kOwnType) == 0) {
      wl_data_offer_set_user_data(offer, offer);
    }
  }

  // This device only looks at whose the selection is, right after setting it; reading it is
  // the toolkit's device's business, and drag and drop too. A released device has no data.
  static void selection(void* data, wl_data_device*, wl_data_offer* offer) {
    const bool ours = offer && wl_data_offer_get_user_data(offer) == offer;
    if (offer) {
      wl_data_offer_destroy(offer);
    }
    if (!data) {
      return;
    }
    auto& me = *static_cast<WaylandClipboard*>(data);
    if (me.source_ && ours) {
      me.confirmed_ = true;
      me.refused_ = false;
    }
  }

  static void enter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                    wl_data_offer* offer) {
    if (offer) {
      wl_data_offer_destroy(offer);
    }
  }

  // The compositor answers a set_selection it took with a selection event before this
  // callback's; none means it refused the serial or the program had no focus. mutter sends
  // selection events only to the devices a client had when it got the focus, never to this
  // one: there every copy counts as not held, and the program ends with its window, which
  // is right there, since mutter keeps a copy of the selection once its owner has gone.
  static void checked(void* data, wl_callback* callback, uint32_t) {
    auto& me = *static_cast<WaylandClipboard*>(data);
    wl_callback_destroy(callback);
    if (callback != me.check_) {
      return;
    }
    me.check_ = nullptr;
    me.releaseDevice();
    if (me.source_ && !me.confirmed_) {
      me.refused_ = true;
      me.copyLost();
    }
  }

  static constexpr wl_registry_listener kRegistry = {global, [](void*, wl_registry*, uint32_t) {}};
  static constexpr wl_seat_listener kSeat = {capabilities, [](void*, wl_seat*, const char*) {}};
  static constexpr wl_keyboard_listener kKeyboard = {
      [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
      [](void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
        static_cast<WaylandClipboard*>(data)->keyboardFocused_ = true;
        Listeners::serial(data, serial);
      },
      [](void* data, wl_keyboard*, uint32_t, wl_surface*) {
        static_cast<WaylandClipboard*>(data)->keyboardFocused_ = false;
      },
      [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t, uint32_t) {
        Listeners::serial(data, serial);
      },
      [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
      [](void*, wl_keyboard*, int32_t, int32_t) {},
  };
  // The seat is bound at version 3: later events never come, and their members, which
  // differ between libwayland releases, stay empty.
  static inline const wl_pointer_listener kPointer = [] {
    wl_pointer_listener listener{};
    listener.enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t,
                        wl_fixed_t) { Listeners::serial(data, serial); };
    listener.leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {};
    listener.motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {};
    listener.button = [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t) {
      Listeners::serial(data, serial);
    };
    listener.axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {};
    return listener;
  }();
  static constexpr wl_data_source_listener kSource = {
      [](void*, wl_data_source*, const char*) {},
      send,
      cancelled,
      [](void*, wl_data_source*) {},
      [](void*, wl_data_source*) {},
      [](void*, wl_data_source*, uint32_t) {},
  };
  static constexpr wl_data_offer_listener kOffer = {
      type,
      [](void*, wl_data_offer*, uint32_t) {},
      [](void*, wl_data_offer*, uint32_t) {},
  };
  static constexpr wl_data_device_listener kDevice = {
      offer,
      enter,
      [](void*, wl_data_device*) {},
      [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
      [](void*, wl_data_device*) {},
      selection,
  };
  static constexpr wl_callback_listener kChecked = {checked};
  // The compositor has taken the device's release and sends nothing more for it.
  static constexpr wl_callback_listener kReleased = {
      [](void* device, wl_callback* callback, uint32_t) {
        wl_callback_destroy(callback);
        wl_proxy_destroy(static_cast<wl_proxy*>(device));
      }};
};

WaylandClipboard::WaylandClipboard(wl_display* display, std::string holder, Clipboard& fallback,
                                   std::chrono::milliseconds deadline)
    : display_(display), holder_(std::move(holder)), fallback_(fallback), deadline_(deadline) {
  if (!display_) {
    return;
  }
  // Only the globals' names come through the queue of our own; every proxy bound from them
  // then moves to the default queue.
  wl_event_queue* queue = wl_display_create_queue(display_);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  Globals globals;
  globals.registry = wl_display_get_registry(wrapper);
  wl_registry_add_listener(globals.registry, &Listeners::kRegistry, &globals);
  wl_callback* sync = wl_display_sync(wrapper);
  static constexpr wl_callback_listener kDone = {
      [](void* data, wl_callback*, uint32_t) { static_cast<Globals*>(data)->done = true; }};
  wl_callback_add_listener(sync, &kDone, &globals);
  const bool answered = WaitQueue(display_, queue, globals.done, Clock::now() + deadline_);
  wl_callback_destroy(sync);
  dataControl_ = globals.dataControl;
  if (answered && globals.seat && globals.manager && globals.managerVersion >= 3) {
    // Version 3 is the first whose data device and input devices can be released.
    seat_ =
        static_cast<wl_seat*>(wl_registry_bind(globals.registry, globals.seat, &wl_seat_interface,
                                               std::min<uint32_t>(globals.seatVersion, 3)));
    manager_ = static_cast<wl_data_device_manager*>(
        wl_registry_bind(globals.registry, globals.manager, &wl_data_device_manager_interface, 3));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat_), nullptr);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager_), nullptr);
    wl_seat_add_listener(seat_, &Listeners::kSeat, this);
  }
  wl_registry_destroy(globals.registry);
  wl_proxy_wrapper_destroy(wrapper);
  wl_display_flush(display_);
  // Nothing of ours is on it any more: whatever else came for it is dropped with it.
  wl_event_queue_destroy(queue);
}

WaylandClipboard::~WaylandClipboard() {
  dropSource();
  if (check_) {
    wl_callback_destroy(check_);
  }
  releaseDevice();
  if (keyboard_) {
    wl_keyboard_release(keyboard_);
  }
  if (pointer_) {
    wl_pointer_release(pointer_);
  }
  if (manager_) {
    wl_data_device_manager_destroy(manager_);
  }
  if (seat_) {
    // Bound at version 3, whose seat has no release request yet.
    wl_seat_destroy(seat_);
  }
  if (display_) {
    wl_display_flush(display_);
  }
}

void WaylandClipboard::Newer(uint32_t serial) {
  if (!haveSerial_ || Later(serial, serial_)) {
    serial_ = serial;
    haveSerial_ = true;
  }
}

void WaylandClipboard::dropSource() {
  if (source_) {
    wl_data_source_destroy(source_);
    source_ = nullptr;
  }
  text_.clear();
  confirmed_ = false;
  refused_ = false;
}

void WaylandClipboard::copyLost() {
  if (lost_ && !keepsCopy()) {
    auto lost = std::move(lost_);
    lost_ = nullptr;
    lost();
  }
}

bool WaylandClipboard::clear() {
  // A holder still on its way would take the selection with the text this clears.
  handshake_.reset();
  dropSource();
  if (fallbackHolds_) {
    fallbackHolds_ = false;
    return fallback_.clear();
  }
  // The next copy replaces the selection anyway; an empty one is nothing to hold.
  return true;
}

bool WaylandClipboard::setText(const std::string& text) {
  // A copy still on its way is ended: this one replaces it.
  handshake_.reset();
  if (dataControl_ && startHolder(text)) {
    return true;
  }
  if (!dataControl_ && setSelection(text)) {
    fallbackHolds_ = false;
    return true;
  }
  dropSource();
  fallbackHolds_ = fallback_.setText(text);
  return fallbackHolds_;
}

// Offers may already be on their way to the device, each a new object. Were its proxy gone,
// the client would drop them unseen, and the next object the compositor makes would end the
// connection as an id out of turn. So the proxy takes in what comes until the compositor
// has answered a sync sent after the release.
void WaylandClipboard::releaseDevice() {
  if (!device_) {
    return;
  }
  wl_data_device_set_user_data(device_, nullptr);
  wl_proxy_marshal(reinterpret_cast<wl_proxy*>(device_), WL_DATA_DEVICE_RELEASE);
  wl_callback* released = wl_display_sync(display_);
  wl_callback_add_listener(released, &Listeners::kReleased, device_);
  device_ = nullptr;
}

bool WaylandClipboard::setSelection(const std::string& text) {
  if (!manager_) {
    return false;
  }
  // Only for as long as the compositor takes to answer: mutter sends the selection to one
  // data device of a client only, the newest, and Qt's must be that one for a paste.
  if (!device_) {
    device_ = wl_data_device_manager_get_data_device(manager_, seat_);
    wl_data_device_add_listener(device_, &Listeners::kDevice, this);
  }
  // The serial: what the toolkit has dispatched so far, which covers the input that led here.
  dropSource();
  source_ = wl_data_device_manager_create_data_source(manager_);
  wl_data_source_add_listener(source_, &Listeners::kSource, this);
  for (const char* type : kOfferedTextTypes) {
    wl_data_source_offer(source_, type);
  }
  wl_data_source_offer(source_, kOwnType);
  text_ = text;
  wl_data_device_set_selection(device_, source_, serial_);
  if (check_) {
    wl_callback_destroy(check_);
  }
  check_ = wl_display_sync(display_);
  wl_callback_add_listener(check_, &Listeners::kChecked, this);
  wl_display_flush(display_);
  return true;
}

// The fallback first, so that a paste anywhere sees the text at once; the holder takes the
// selection from it once it is ready.
bool WaylandClipboard::startHolder(const std::string& text) {
  auto handshake = std::make_unique<holder::Handshake>(holder_, text);
  if (handshake->state() != holder::Handshake::State::Waiting) {
    return false;
  }
  dropSource();
  fallbackHolds_ = fallback_.setText(text);
  handshake_ = std::move(handshake);
  handshakeText_ = text;
  return true;
}

int WaylandClipboard::copyDescriptor() const {
  return handshake_ ? handshake_->fileDescriptor() : -1;
}

std::optional<std::chrono::milliseconds> WaylandClipboard::copyTimeLeft() const {
  if (!handshake_) {
    return std::nullopt;
  }
  return handshake_->timeLeft();
}

void WaylandClipboard::stepCopy() {
  if (handshake_) {
    copySettled(handshake_->step());
  }
}

void WaylandClipboard::settleCopy() {
  if (handshake_) {
    copySettled(handshake_->wait());
  }
}

void WaylandClipboard::copySettled(holder::Handshake::State state) {
  if (state == holder::Handshake::State::Waiting) {
    return;
  }
  handshake_.reset();
  if (state == holder::Handshake::State::Held) {
    // The holder took the selection from the fallback, which must not clear it now.
    fallbackHolds_ = false;
    return;
  }
  // A holder that took the selection and then failed has been ended, and the selection with
  // it; the fallback takes the text back.
  if (!fallbackHolds_ || !fallbackStillHolds()) {
    fallbackHolds_ = fallback_.setText(handshakeText_);
  }
}

}  // namespace platform::wayland
