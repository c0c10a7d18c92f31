// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include "platform/x11/xcb_util.h"

namespace platform::x11 {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

X11Clipboard::X11Clipboard(std::string holder, Clipboard& fallback,
                           std::chrono::milliseconds readDeadline)
    : holder_(std::move(holder)), fallback_(fallback), readDeadline_(readDeadline) {}

X11Clipboard::~X11Clipboard() {
  if (clearPending_) {
    clearNow();
  }
  if (c_) {
    xcb_disconnect(c_);
  }
}

// Connected on first use, so that start-up costs nothing more until the first paste.
bool X11Clipboard::connect() {
  if (c_ && !xcb_connection_has_error(c_)) {
    return true;
  }
  if (c_) {
    xcb_disconnect(c_);
  }
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) {
    return false;
  }
  window_ = CreateHiddenWindow(c_);
  clipboard_ = InternAtom(c_, "CLIPBOARD");
  property_ = InternAtom(c_, "TINTAR_PASTE");
  incr_ = InternAtom(c_, "INCR");
  utf8_ = InternAtom(c_, "UTF8_STRING");
  textPlain_ = InternAtom(c_, "text/plain");
  return true;
}

ClipboardText X11Clipboard::text(std::size_t maxBytes) {
  if (auto copied = fallbackText(maxBytes)) {
    return *copied;
  }
  if (!connect()) {
    return {};
  }
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) {
    return {};
  }

  // One deadline for the whole read, however many formats are tried: a hung owner costs
  // the window no more than that.
  const auto deadline = Clock::now() + readDeadline_;
  for (xcb_atom_t target : {utf8_, xcb_atom_t{XCB_ATOM_STRING}, textPlain_}) {
    xcb_delete_property(c_, window_, property_);
    xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    // An answer to an earlier request that timed out may still arrive; it is not this one.
    auto event = WaitForEvent(c_, deadline, [&](const xcb_generic_event_t& e) {
      if ((e.response_type & ~0x80) != XCB_SELECTION_NOTIFY) {
        return false;
      }
      const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
      return notify.requestor == window_ && notify.target == target;
    });
    if (!event) {
      return {};  // timed out or lost the server
    }
    if (reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property == XCB_ATOM_NONE) {
      continue;  // the owner has no text in this format
    }

    // Ask for the size first; a text too long for the caller is never transferred.
    Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    if (!head) {
      return {};
    }
    if (head->type == incr_ || head->bytes_after > maxBytes) {
      xcb_delete_property(c_, window_, property_);
      xcb_flush(c_);
      return {{}, true};
    }
    const uint32_t words = (head->bytes_after + 3) / 4;
    Reply<xcb_get_property_reply_t> body(xcb_get_property_reply(
        c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    if (!body || body->format != 8) {
      return {};
    }
    const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(body.get())),
                                 xcb_get_property_value_length(body.get()));
    std::string text = target == XCB_ATOM_STRING ? Latin1ToUtf8(bytes) : std::string(bytes);
    if (text.size() > maxBytes) {
      return {{}, true};
    }
    return {std::move(text), false};
  }
  return {};
}

}  // namespace platform::x11
