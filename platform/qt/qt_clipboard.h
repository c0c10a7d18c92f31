// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/controls.h"

class QClipboard;

namespace platform::qt {

// The application's QClipboard, for every platform without a clipboard of our own.
class QtClipboard : public Clipboard {
 public:
  QtClipboard();
  bool clear() override;
  ClipboardText text(std::size_t maxBytes) override;
  bool setText(const std::string& text) override;

 private:
  QClipboard* clipboard_;
};

}  // namespace platform::qt
