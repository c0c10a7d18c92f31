// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Wayland clipboard, on the application's own connection but an event queue of its own,
// so a read never dispatches the toolkit's events. Reading asks for one text type, never
// waits past a short deadline and never holds more than the limit. A copy goes to a holder
// process, over the compositor's data-control protocol, so it outlives the window.
//
// The compositor tells a client the selection only while one of its surfaces has the
// keyboard: whoever owns the window reports that through windowActivated().

#include <wayland-client.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform::wayland {

class WaylandClipboard : public Clipboard {
 public:
  // holder: the holder program; fallback: where a copy goes if no holder can take it.
  WaylandClipboard(wl_display* display, std::string holder, Clipboard& fallback,
                   std::chrono::milliseconds readDeadline = std::chrono::milliseconds(300));
  ~WaylandClipboard() override;
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  bool clear() override;
  ClipboardText text(std::size_t maxBytes) override;
  bool setText(const std::string& text) override;
  // Answers after the first windowActivated(): only then has the compositor said what the
  // selection is.
  void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) override;

  void windowActivated();
  // The last copy lives in the fallback, inside this process, and nothing holds it once the
  // process ends.
  bool fallbackHolds() const { return fallbackHolds_; }

  static void onGlobal(void* self, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void onOffer(void* self, wl_data_device* device, wl_data_offer* offer);
  static void onSelection(void* self, wl_data_device* device, wl_data_offer* offer);
  static void onMime(void* self, wl_data_offer* offer, const char* mime);

 private:
  bool startHolder(const std::string& text);

  wl_display* display_;
  std::string holder_;
  Clipboard& fallback_;
  bool fallbackHolds_ = false;
  std::chrono::milliseconds readDeadline_;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_data_device_manager* manager_ = nullptr;
  wl_data_device* device_ = nullptr;
  bool dataControl_ = false;
  std::map<wl_data_offer*, std::vector<std::string>> offers_;
  wl_data_offer* selection_ = nullptr;
  bool activated_ = false;
  std::optional<std::pair<std::size_t, std::function<void(ClipboardText)>>> pending_;
};

}  // namespace platform::wayland
