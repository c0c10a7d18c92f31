// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The copy half of the Wayland clipboard, on the application's own connection. A copy goes
// to a holder process over the compositor's data-control protocol, so it outlives the
// window. Where the compositor has none (mutter, weston), the program sets the selection
// itself, with the latest input serial its window has seen, so that a copy that no input
// event triggered (a screen reader's) is not refused, and keeps it until another client
// takes it. How the selection is read depends on the toolkit's own data device: the
// subclass does that.
//
// The proxies that answer the compositor live on the connection's default queue, whose
// events the toolkit dispatches from its event loop; only the start-up look at the globals
// uses a queue of its own, waited for no longer than the read's deadline.

#include <wayland-client.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/holder.h"

namespace platform::wayland {

class WaylandClipboard : public Clipboard {
 public:
  // holder: the holder program; fallback: where a copy goes if neither a holder nor the
  // program's own data device can take it.
  WaylandClipboard(wl_display* display, std::string holder, Clipboard& fallback,
                   std::chrono::milliseconds deadline = std::chrono::milliseconds(300));
  ~WaylandClipboard() override;
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  bool clear() override;
  bool setText(const std::string& text) override;

  // The last copy lives in this process (the fallback's or the program's own selection),
  // and nothing holds it once the process ends. False once the compositor has refused it
  // or another client has taken it.
  bool keepsCopy() const { return fallbackHolds_ || (source_ && !refused_); }
  bool fallbackHolds() const { return fallbackHolds_; }
  // Called once when the program's own selection is gone (not the fallback's).
  void whenCopyLost(std::function<void()> lost) { lost_ = std::move(lost); }
  // An input serial the toolkit saw, for compositors that accept only the newest.
  void sawSerial(uint32_t serial) { Newer(serial); }
  // Whether the compositor has given a surface of this client the keyboard, as its own
  // keyboard's enter and leave tell, whatever the toolkit has made of them.
  bool keyboardFocused() const { return keyboardFocused_; }

  // A copy's handshake with its holder, which setText does not wait for: the fallback keeps
  // the text until the holder confirms. For an event loop: the descriptor (-1: none to
  // watch), the time until stepCopy() must look again (empty: no copy under way), and the
  // step. settleCopy() waits for the handshake to end, as the program does before it ends:
  // a copy under way must not die with it.
  int copyDescriptor() const;
  std::optional<std::chrono::milliseconds> copyTimeLeft() const;
  void stepCopy();
  void settleCopy();

  struct Listeners;

 protected:
  // The program's own selection, while the compositor has not said it is gone: a read of it
  // must not wait for the program itself to answer.
  const std::string* ownSelection() const { return source_ && !refused_ ? &text_ : nullptr; }
  // Whether the fallback still holds its copy, once a holder has failed: one that took the
  // selection before it failed took it from the fallback.
  virtual bool fallbackStillHolds() const { return false; }

 private:
  bool startHolder(const std::string& text);
  void copySettled(holder::Handshake::State state);
  bool setSelection(const std::string& text);
  void dropSource();
  void releaseDevice();
  void Newer(uint32_t serial);
  void copyLost();

  wl_display* display_;
  std::string holder_;
  Clipboard& fallback_;
  bool fallbackHolds_ = false;
  std::chrono::milliseconds deadline_;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  bool keyboardFocused_ = false;
  wl_pointer* pointer_ = nullptr;
  wl_data_device_manager* manager_ = nullptr;
  wl_data_device* device_ = nullptr;
  bool dataControl_ = false;
  uint32_t serial_ = 0;
  bool haveSerial_ = false;
  // The program's own selection: its text, and whether the compositor has shown it back.
  wl_data_source* source_ = nullptr;
  std::string text_;
  bool confirmed_ = false;
  bool refused_ = false;
  wl_callback* check_ = nullptr;
  std::function<void()> lost_;
  std::unique_ptr<holder::Handshake> handshake_;
  std::string handshakeText_;
};

}  // namespace platform::wayland
