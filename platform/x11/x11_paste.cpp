// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/x11_clipboard.h"

#include <algorithm>
#include <string>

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
                           std::chrono::milliseconds readDeadline, bool copyInBackground)
    : holder_(std::move(holder)),
      fallback_(fallback),
      copyInBackground_(copyInBackground),
      readDeadline_(readDeadline) {}

X11Clipboard::~X11Clipboard() {
  if (clearPending_) {
    clearNow();
  }
  if (c_) {
    Disconnect(c_);
  }
}

// Connected on first use, so that start-up costs nothing more until the first paste.
bool X11Clipboard::connect() {
  if (c_ && !xcb_connection_has_error(c_)) {
    return true;
  }
  if (c_) {
    // With the server gone, so is the window a pending read was for.
    xcb_disconnect(c_);
    pending_.reset();
  }
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) {
    return false;
  }
  window_ = CreateHiddenWindow(c_);
  // The start-up read connects before the window is mapped: one round trip for the atoms.
  std::vector<std::string> names{"CLIPBOARD", "TINTAR_PASTE_TIME", "INCR", "UTF8_STRING",
                                 "text/plain"};
  // A property per request, in turn: an owner that answers late writes where the current
  // request is not looking.
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    names.push_back("TINTAR_PASTE_" + std::to_string(i));
  }
  const std::vector<xcb_atom_t> atoms = InternAtoms(c_, names);
  clipboard_ = atoms[0];
  timeProperty_ = atoms[1];
  incr_ = atoms[2];
  utf8_ = atoms[3];
  textPlain_ = atoms[4];
  std::copy(atoms.begin() + 5, atoms.end(), properties_.begin());
  return true;
}

// In the order of preference; the answer's type must be one of them too.
std::array<xcb_atom_t, 3> X11Clipboard::formats() const {
  return {utf8_, XCB_ATOM_STRING, textPlain_};
}

// A connection a client has flooded holds more than a read may wade through in time, at
// whatever pace this machine reads: a fresh one starts with nothing queued. It is made
// before the old one goes, so that the server gives it other ids than the flooded window's.
bool X11Clipboard::caughtUp(Clock::time_point deadline) {
  if (ServerTime(c_, window_, timeProperty_, deadline) != XCB_CURRENT_TIME) {
    return true;
  }
  xcb_connection_t* flooded = c_;
  c_ = nullptr;
  pending_.reset();
  const bool connected = connect();
  xcb_disconnect(flooded);
  return connected;
}

bool X11Clipboard::owned(Clock::time_point deadline) {
  const auto owner = WaitForReply<xcb_get_selection_owner_reply_t>(
      c_, xcb_get_selection_owner(c_, clipboard_), deadline);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

std::optional<X11Clipboard::Request> X11Clipboard::ask(xcb_atom_t target,
                                                       Clock::time_point deadline) {
  // Whatever earlier requests left queued is not for this one.
  while (xcb_generic_event_t* stale = xcb_poll_for_queued_event(c_)) {
    std::free(stale);
  }
  Request request{target, properties_[requests_++ % properties_.size()], XCB_CURRENT_TIME};
  request.time = ServerTime(c_, window_, timeProperty_, deadline);
  if (request.time == XCB_CURRENT_TIME) {
    return std::nullopt;
  }
  xcb_delete_property(c_, window_, request.property);
  xcb_convert_selection(c_, window_, clipboard_, target, request.property, request.time);
  xcb_flush(c_);
  return request;
}

// Property None is a refusal of this target; any other property than ours is no answer.
bool X11Clipboard::answers(const xcb_generic_event_t& event, const Request& request) const {
  if ((event.response_type & ~0x80) != XCB_SELECTION_NOTIFY) {
    return false;
  }
  const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
  return notify.requestor == window_ && notify.selection == clipboard_ &&
         notify.target == request.target && notify.time == request.time &&
         (notify.property == request.property || notify.property == XCB_ATOM_NONE);
}

ClipboardText X11Clipboard::readAnswer(const Request& request, std::size_t maxBytes,
                                       Clock::time_point deadline) {
  const auto discard = [&] {
    xcb_delete_property(c_, window_, request.property);
    xcb_flush(c_);
  };
  // Every change of the property reaches us as an event before the reply that follows it;
  // one after the owner's answer means the owner wrote again while we read.
  bool rewritten = false;
  const auto seen = [&](const xcb_generic_event_t& event) {
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    rewritten |= (event.response_type & ~0x80) == XCB_PROPERTY_NOTIFY && change.window == window_ &&
                 change.atom == request.property && change.state == XCB_PROPERTY_NEW_VALUE;
  };
  // The size and type first: a text too long for the caller, or no text at all, is never
  // transferred.
  const auto head = WaitForReply<xcb_get_property_reply_t>(
      c_, xcb_get_property(c_, 0, window_, request.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
      deadline, seen);
  if (!head) {
    return {};
  }
  if (head->type == incr_ || head->bytes_after > maxBytes) {
    discard();
    return {{}, true};
  }
  const auto types = formats();
  if (std::find(types.begin(), types.end(), head->type) == types.end() || head->format != 8) {
    discard();
    return {};
  }
  const uint32_t length = head->bytes_after;
  const auto body = WaitForReply<xcb_get_property_reply_t>(
      c_, xcb_get_property(c_, 1, window_, request.property, head->type, 0, (length + 3) / 4),
      deadline, seen);
  if (!body || rewritten || body->type != head->type || body->format != 8 ||
      body->bytes_after != 0 ||
      static_cast<uint32_t>(xcb_get_property_value_length(body.get())) != length) {
    return {};
  }
  const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(body.get())),
                               length);
  std::string utf8 = head->type == XCB_ATOM_STRING ? Latin1ToUtf8(bytes) : std::string(bytes);
  if (utf8.size() > maxBytes) {
    return {{}, true};
  }
  return {std::move(utf8), false};
}

ClipboardText X11Clipboard::text(std::size_t maxBytes) {
  if (auto copied = fallbackText(maxBytes)) {
    return *copied;
  }
  if (!connect()) {
    return {};
  }
  abandonPending();
  if (!caughtUp(Clock::now() + readDeadline_)) {
    return {};
  }
  // One deadline for the whole read, however many formats are tried: a hung owner costs
  // the window no more than that.
  const auto deadline = Clock::now() + readDeadline_;
  if (!owned(deadline)) {
    return {};
  }

  for (xcb_atom_t target : formats()) {
    const auto request = ask(target, deadline);
    if (!request) {
      return {};
    }
    auto event = WaitForEvent(c_, deadline,
                              [&](const xcb_generic_event_t& e) { return answers(e, *request); });
    if (!event) {
      return {};  // timed out, flooded, or lost the server
    }
    if (reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property == XCB_ATOM_NONE) {
      continue;  // the owner has no text in this format
    }
    return readAnswer(*request, maxBytes, deadline);
  }
  return {};
}

void X11Clipboard::beginRead(std::size_t maxBytes) {
  abandonPending();
  Pending pending;
  pending.maxBytes = maxBytes;
  const bool ready = !fallbackHolds_ && connect() && caughtUp(Clock::now() + readDeadline_);
  pending.deadline = Clock::now() + readDeadline_;
  if (!ready || !owned(pending.deadline)) {
    pending.result = ClipboardText{};
  } else if (auto request = ask(formats()[0], pending.deadline)) {
    pending.request = *request;
    pending.asked = request->time;
  } else {
    pending.result = ClipboardText{};
  }
  pending_ = std::move(pending);
}

void X11Clipboard::textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) {
  if (auto copied = fallbackText(maxBytes)) {
    done(std::move(*copied));
    return;
  }
  if (!pending_ || pending_->done || pending_->maxBytes != maxBytes) {
    beginRead(maxBytes);
  }
  pending_->done = std::move(done);
  readAvailable();
}

int X11Clipboard::fileDescriptor() const {
  return c_ && !xcb_connection_has_error(c_) ? xcb_get_file_descriptor(c_) : -1;
}

std::optional<std::chrono::milliseconds> X11Clipboard::timeLeft() const {
  if (!pending_ || !pending_->done || pending_->result) {
    return std::nullopt;
  }
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(pending_->deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

bool X11Clipboard::inTime(xcb_timestamp_t serverTime) const {
  // Milliseconds on the server's clock, which wraps after 49 days.
  return static_cast<xcb_timestamp_t>(serverTime - pending_->asked) <=
         static_cast<xcb_timestamp_t>(readDeadline_.count());
}

// The next request of a pending read; past the deadline, only if the server still says it
// is in time: a program that was held up looks late at an answer that came in time.
std::optional<X11Clipboard::Request> X11Clipboard::askInTime(xcb_atom_t target) {
  const auto request = ask(target, std::max(pending_->deadline, Clock::now() + readDeadline_));
  if (!request || !inTime(request->time)) {
    return std::nullopt;
  }
  return request;
}

void X11Clipboard::answered(const xcb_selection_notify_event_t& notify) {
  if (notify.property != XCB_ATOM_NONE) {
    // The owner writes the property before it answers, and the server stamps that write.
    const bool late =
        pending_->answeredAt ? !inTime(*pending_->answeredAt) : Clock::now() >= pending_->deadline;
    // The property is the server's now, not the owner's: its transfer has a bound of its own.
    pending_->result = late
                           ? ClipboardText{}
                           : readAnswer(pending_->request, pending_->maxBytes,
                                        std::max(pending_->deadline, Clock::now() + readDeadline_));
    return;
  }
  pending_->answeredAt.reset();
  if (++pending_->format == formats().size()) {
    pending_->result = ClipboardText{};
  } else if (auto request = askInTime(formats()[pending_->format])) {
    pending_->request = *request;
  } else {
    pending_->result = ClipboardText{};
  }
}

// Small enough to keep the event loop that calls it responsive.
constexpr int kEventsPerStep = 256;

bool X11Clipboard::readAvailable() {
  if (!c_) {
    return false;
  }
  // Read even with nothing pending: events left unread pile up in the server, and the next
  // paste would have to wade through them.
  int seen = 0;
  bool more = false;
  while (xcb_generic_event_t* raw = xcb_poll_for_event(c_)) {
    Reply<xcb_generic_event_t> event(raw);
    if (pending_ && !pending_->result) {
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
      if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && change.window == window_ &&
          change.atom == pending_->request.property && change.state == XCB_PROPERTY_NEW_VALUE) {
        pending_->answeredAt = change.time;
      } else if (answers(*event, pending_->request)) {
        answered(reinterpret_cast<const xcb_selection_notify_event_t&>(*event));
      }
    }
    if (++seen == kEventsPerStep) {
      more = true;
      break;
    }
  }
  // Only then the deadline, once the queue is read: an answer to this very request that
  // waited there while the caller was busy is still the clipboard's text. A flood cannot
  // keep a read open past twice the deadline.
  const auto now = Clock::now();
  if (pending_ && !pending_->result &&
      (xcb_connection_has_error(c_) ||
       (now >= pending_->deadline && (!more || now >= pending_->deadline + readDeadline_)))) {
    pending_->result = ClipboardText{};
  }
  finishPending();
  return more && !xcb_connection_has_error(c_);
}

void X11Clipboard::finishPending() {
  if (pending_ && pending_->result && pending_->done) {
    Pending finished = std::move(*pending_);
    pending_.reset();
    finished.done(std::move(*finished.result));
  }
}

// A read that nobody waits for any more ends with nothing; its answer, should it still
// come, matches no later request.
void X11Clipboard::abandonPending() {
  if (pending_ && pending_->done) {
    pending_->result = ClipboardText{};
    finishPending();
  }
  pending_.reset();
}

}  // namespace platform::x11
