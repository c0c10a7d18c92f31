// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The few operations the program needs from its window toolkit and from the system
// clipboard. Standard types only, so the colour rules and the clipboard routines build and
// test without any toolkit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// red + 256 * green + 65536 * blue; the top byte is 0.
using PackedColor = std::int32_t;

class Slider {
 public:
  virtual ~Slider() = default;
  virtual int position() const = 0;
  // Raises the change notification inside the call, and only if the position changes.
  virtual void setPosition(int position) = 0;
  virtual void setPageStep(int step) = 0;
  virtual void setArrowStep(int step) = 0;
  virtual void redraw() = 0;
  virtual void setChangeHandler(std::function<void()> handler) = 0;
};

class Label {
 public:
  virtual ~Label() = default;
  virtual std::string caption() const = 0;
  virtual void setCaption(const std::string& caption) = 0;
  virtual void setBackColor(PackedColor color) = 0;
  virtual void setForeColor(PackedColor color) = 0;
};

class MenuEntry {
 public:
  virtual ~MenuEntry() = default;
  virtual bool checked() const = 0;
  virtual void setChecked(bool checked) = 0;
};

enum class WindowState { Normal, Minimized, Maximized };

class Window {
 public:
  virtual ~Window() = default;
  virtual void setCaption(const std::string& caption) = 0;
  virtual WindowState state() const = 0;
  // The area below the menu bar, in twips (15 twips are one pixel at 96 dpi). The frame
  // around it belongs to the window manager, whose thickness the program cannot know.
  virtual void setClientSize(int widthTwips, int heightTwips) = 0;
};

struct ClipboardText {
  std::string text;      // UTF-8; empty when there is no text or it could not be read
  bool tooLong = false;  // more than the caller's limit is there; text is then empty
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool clear() = 0;
  // Never transfers more than maxBytes of UTF-8, whatever the clipboard holds.
  virtual ClipboardText text(std::size_t maxBytes) = 0;
  virtual bool setText(const std::string& text) = 0;
  // Hands the text to `done` once, as soon as the platform lets the program read it: here at
  // once; from the event loop where a read has to wait for an answer or for the window's
  // focus. For the pastes of the window, at start-up and from the menu: neither may hold it.
  virtual void textWhenReady(std::size_t maxBytes, std::function<void(ClipboardText)> done) {
    done(text(maxBytes));
  }
};

}  // namespace platform
