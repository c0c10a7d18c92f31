// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The CLIPBOARD selection of X11, on a connection of its own. Reading never waits longer
// than a short deadline and never transfers more than asked for; writing hands the text to
// a holder process, so a copied value outlives the window.

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/controls.h"

namespace platform::x11 {

class X11Clipboard : public Clipboard {
 public:
  // holder: the holder program; fallback: where a copy goes if no holder can be started.
  X11Clipboard(std::string holder, Clipboard& fallback,
               std::chrono::milliseconds readDeadline = std::chrono::milliseconds(300));
  ~X11Clipboard() override;
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  bool clear() override;
  ClipboardText text(std::size_t maxBytes) override;
  bool setText(const std::string& text) override;

 private:
  bool connect();
  bool startHolder(const std::string& text);
  bool clearNow();
  xcb_window_t owner();
  std::optional<ClipboardText> fallbackText(std::size_t maxBytes);

  std::string holder_;
  Clipboard& fallback_;
  bool clearPending_ = false;
  bool fallbackHolds_ = false;
  std::string fallbackCopy_;
  xcb_window_t fallbackOwner_ = XCB_WINDOW_NONE;
  std::chrono::milliseconds readDeadline_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  xcb_atom_t property_ = XCB_ATOM_NONE;
  xcb_atom_t incr_ = XCB_ATOM_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  xcb_atom_t textPlain_ = XCB_ATOM_NONE;
};

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace platform::x11
