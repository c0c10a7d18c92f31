// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The CLIPBOARD selection of X11, on a connection of its own. Reading never waits longer
// than a short deadline, never transfers more than asked for, and takes only a whole text
// answer to the request it made; the start-up read can also run from an event loop without
// blocking it. Writing hands the text to a holder process, so a copied value outlives the
// window.

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/holder.h"

namespace platform::x11 {

class X11Clipboard : public Clipboard {
 public:
  // holder: the holder program; fallback: where a copy goes if no holder can be started.
  // With `copyInBackground`, setText does not wait for the holder: the fallback keeps the
  // text until the holder confirms, and an event loop follows the handshake through
  // copyDescriptor(), copyTimeLeft() and stepCopy(). Without it setText waits, and the
  // fallback takes the text only where the holder failed.
  X11Clipboard(std::string holder, Clipboard& fallback,
               std::chrono::milliseconds readDeadline = std::chrono::milliseconds(300),
               bool copyInBackground = false);
  ~X11Clipboard() override;
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  bool clear() override;
  ClipboardText text(std::size_t maxBytes) override;
  bool setText(const std::string& text) override;

  // Without blocking: sends the request (or takes over one that beginRead sent) and
  // returns; `done` is called from readAvailable once the answer is in or the read deadline
  // has passed, or at once if the answer is already there or nobody owns the clipboard. A
  // text() meanwhile ends it with nothing.
  void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) override;
  // Sends the request of a later textWhenReady now, so that its answer is on its way while
  // the caller does other work.
  void beginRead(std::size_t maxBytes);

  // For an event loop: the connection's descriptor (-1 when there is none), and the step to
  // take whenever it is readable and once timeLeft() has passed. readAvailable handles a
  // bounded number of events; it returns true when more are waiting, which must not wait
  // for the descriptor (some may already sit in the connection's queue). Keep calling it
  // with nothing pending, too: unread events would pile up for the next paste.
  int fileDescriptor() const;
  bool readAvailable();
  // Until a pending textWhenReady gives up; empty when none is pending.
  std::optional<std::chrono::milliseconds> timeLeft() const;

  // A copy's handshake with its holder, for an event loop as above: the descriptor (-1:
  // none to watch), the time until stepCopy() must look again (empty: no copy under way),
  // and the step. settleCopy() waits for the handshake to end, as the program does before it
  // ends: a copy under way must not die with it.
  int copyDescriptor() const;
  std::optional<std::chrono::milliseconds> copyTimeLeft() const;
  void stepCopy();
  void settleCopy();

 protected:
  // The connection, opened if need be; null where the server cannot be reached.
  xcb_connection_t* connection() { return connect() ? c_ : nullptr; }

 private:
  // One conversion request: its own property and a server timestamp, which an answer must
  // name, together with the selection and the target.
  struct Request {
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
  };
  struct Pending {
    std::size_t maxBytes = 0;
    std::chrono::steady_clock::time_point deadline;
    // The server's time of the first request and of the owner's answer: an answer that
    // the server had by the deadline counts, however late the program reads it.
    xcb_timestamp_t asked = XCB_CURRENT_TIME;
    std::optional<xcb_timestamp_t> answeredAt;
    std::size_t format = 0;  // index into the targets tried in turn
    Request request;
    std::optional<ClipboardText> result;
    std::function<void(ClipboardText)> done;
  };

  bool connect();
  bool keepInFallback(const std::string& text);
  void copySettled(holder::Handshake::State state);
  void reclaim();
  std::optional<Request> askInTime(xcb_atom_t target);
  bool inTime(xcb_timestamp_t serverTime) const;
  bool clearNow();
  xcb_window_t owner();
  std::optional<ClipboardText> fallbackText(std::size_t maxBytes);
  std::array<xcb_atom_t, 3> formats() const;
  bool caughtUp(std::chrono::steady_clock::time_point deadline);
  bool owned(std::chrono::steady_clock::time_point deadline);
  std::optional<Request> ask(xcb_atom_t target, std::chrono::steady_clock::time_point deadline);
  bool answers(const xcb_generic_event_t& event, const Request& request) const;
  ClipboardText readAnswer(const Request& request, std::size_t maxBytes,
                           std::chrono::steady_clock::time_point deadline);
  void answered(const xcb_selection_notify_event_t& notify);
  void finishPending();
  void abandonPending();

  std::string holder_;
  Clipboard& fallback_;
  bool copyInBackground_;
  std::unique_ptr<holder::Handshake> handshake_;
  std::string handshakeText_;
  // After a holder failed: until when a selection its dying processes leave to nobody is
  // taken back.
  std::optional<std::chrono::steady_clock::time_point> reclaimUntil_;
  bool clearPending_ = false;
  bool clearFallback_ = false;  // the pending clear empties the fallback's copy too
  bool fallbackHolds_ = false;
  std::string fallbackCopy_;
  xcb_window_t fallbackOwner_ = XCB_WINDOW_NONE;
  std::chrono::milliseconds readDeadline_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  std::array<xcb_atom_t, 8> properties_{};
  std::size_t requests_ = 0;
  xcb_atom_t timeProperty_ = XCB_ATOM_NONE;
  xcb_atom_t incr_ = XCB_ATOM_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  xcb_atom_t textPlain_ = XCB_ATOM_NONE;
  std::optional<Pending> pending_;
};

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace platform::x11
