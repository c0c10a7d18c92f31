// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Stand-ins for the toolkit's controls and the clipboard, with the toolkit's one habit that
// matters: a slider raises its change notification inside the setter, and only on change.

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/form.h"
#include "model/refresh.h"
#include "platform/controls.h"

#ifdef QT_TESTLIB_LIB
#include <QtTest/qtestcase.h>
#endif

namespace fakes {

// In-memory versions of the platform's control and clipboard interfaces, which record what the
// program sets in public fields and counters for tests to read. Form joins them to a tintar::Form
// by pointers, so model code runs on them unchanged. Moving a slider calls its handler at once,
// inside the setter, and that handler runs RefreshColor on the form. Switches on the slider and
// the clipboard make calls fail on demand.
class Slider : public platform::Slider {
 public:
  int position() const override { return position_; }
  // Checks come before any change, so a refused call leaves the position, the count and the
  // handler untouched. 255 is accepted; 256 sets outOfRange and throws, and the flag stays set
  // even if the caller swallows the exception.
  void setPosition(int position) override {
    if (failSet) {
      throw std::runtime_error("slider refused the position");
    }
    if (position < 0 || position > 255) {
      outOfRange = true;
      throw std::out_of_range("slider position out of range");
    }
    // Also ends recursion: a handler that writes the present position back to its slider stops
    // here instead of calling itself again.
    if (position == position_) {
      return;
    }
    // Stored before the handler runs, because the handler reads position() and must find the new
    // value.
    position_ = position;
    ++changes;
    if (handler_) {
      handler_();
    }
  }
  void setPageStep(int step) override { pageStep = step; }
  void setArrowStep(int step) override { arrowStep = step; }
  void redraw() override { ++redraws; }
  void setChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  int pageStep = 8;
  int arrowStep = 1;
  int changes = 0;
  int redraws = 0;
  bool failSet = false;
  bool outOfRange = false;  // someone tried to set a position the toolkit would refuse

 private:
  int position_ = 0;
  std::function<void()> handler_;
};

class Label : public platform::Label {
 public:
  std::string caption() const override { return caption_; }
  void setCaption(const std::string& caption) override { caption_ = caption; }
  void setBackColor(platform::PackedColor color) override { backColor = color; }
  void setForeColor(platform::PackedColor color) override { foreColor = color; }

  platform::PackedColor backColor = -1;  // -1: never set
  platform::PackedColor foreColor = -1;

 private:
  std::string caption_;
};

class MenuEntry : public platform::MenuEntry {
 public:
  explicit MenuEntry(bool checked = false) : checked_(checked) {}
  bool checked() const override { return checked_; }
  void setChecked(bool checked) override { checked_ = checked; }

 private:
  bool checked_;
};

class Window : public platform::Window {
 public:
  void setCaption(const std::string& caption) override { this->caption = caption; }
  platform::WindowState state() const override { return windowState; }
  // Records the size in twips and counts the call, whatever windowState says; a test compares
  // these itself.
  void setClientSize(int widthTwips, int heightTwips) override {
    width = widthTwips;
    height = heightTwips;
    ++resizes;
  }

  std::string caption = "RGB-Farbwerte";
  platform::WindowState windowState = platform::WindowState::Normal;
  int width = 0;
  int height = 0;
  int resizes = 0;
};

class Clipboard : public platform::Clipboard {
 public:
  // The two ways a call can go wrong: by its return value or by an exception. Each operation has
  // its own switch, so a test can let clear() succeed and setText() fail.
  enum class Failure { None, ReturnFalse, Throw };

  // The attempt is counted before it can fail, and a failed clear keeps the content.
  bool clear() override {
    ++clears;
    if (fail(failClear)) {
      return false;
    }
    content.clear();
    return true;
  }
  platform::ClipboardText text(std::size_t maxBytes) override {
    ++reads;
    if (fail(failRead)) {
      return {};
    }
    // Text over the limit is withheld whole, not cut, and the second field reports it. With
    // "0A80FF", a limit of 6 returns the text, while 5 returns an empty one and true.
    if (content.size() > maxBytes) {
      return {{}, true};
    }
    return {content, false};
  }
  bool setText(const std::string& text) override {
    if (fail(failWrite)) {
      return false;
    }
    content = text;
    return true;
  }

  // With `deferred`, the start-up read waits in `pending` until the test answers it, as a
  // clipboard does that answers from the event loop.
  void textWhenReady(std::size_t maxBytes,
                     std::function<void(platform::ClipboardText)> done) override {
    if (!deferred) {
      platform::Clipboard::textWhenReady(maxBytes, std::move(done));
      return;
    }
    // The content is read when the test calls pending, not when the program asked, so content and
    // failRead may still be changed in between, and reads rises only then. A second request
    // replaces the first.
    pending = [this, maxBytes, done = std::move(done)] { done(text(maxBytes)); };
  }

  std::string content;
  bool deferred = false;
  std::function<void()> pending;
  Failure failClear = Failure::None;
  Failure failRead = Failure::None;
  Failure failWrite = Failure::None;
  int clears = 0;
  int reads = 0;

 private:
  // Throw leaves by exception, so a true result always means that the caller should report failure
  // by its return value.
  static bool fail(Failure failure) {
    if (failure == Failure::Throw) {
      throw std::runtime_error("clipboard unavailable");
    }
    return failure == Failure::ReturnFalse;
  }
};

// The window's controls as they are at creation, wired as the window wires them: every
// slider change refreshes.
struct Form {
  std::array<Slider, 3> sliders;
  std::array<Label, 3> values;
  Label summary, swatch, sample;
  MenuEntry foreColor{false}, dec{false}, hex{true}, html{false};
  Window window;
  tintar::Form form;
  int refreshes = 0;
  // While false, the slider handlers do nothing; place() uses this to move sliders silently.
  bool wired = true;

  Form() {
    for (int i = 0; i < 3; ++i) {
      // The form points into this object's own members, and the handlers below capture this. That
      // is why copying is deleted: a copy would still drive the original's controls.
      form.HScroll1[i] = &sliders[i];
      form.Label2[i] = &values[i];
      sliders[i].setChangeHandler([this] {
        if (wired) {
          ++refreshes;
          tintar::RefreshColor(form);
        }
      });
    }
    form.Label3 = &summary;
    form.Label4 = &swatch;
    form.Label5 = &sample;
    form.mnu_Edit_ForeColor = &foreColor;
    form.mnu_Mode_Dec = &dec;
    form.mnu_Mode_Hex = &hex;
    form.mnu_Mode_HTML = &html;
    form.window = &window;
    // Written straight to the fields as the state at creation: a black swatch and red sample text,
    // 255 being red in the lowest byte.
    swatch.backColor = 0;
    sample.foreColor = 255;
  }
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Moves the sliders without any refresh, as a test's starting point.
  void place(int red, int green, int blue) {
    // ColorValue and the captions keep their old state through this, so a test that needs them
    // current must refresh afterwards. The change counters are reset at the end, so they count
    // from the test's own first step.
    wired = false;
    sliders[0].setPosition(red);
    sliders[1].setPosition(green);
    sliders[2].setPosition(blue);
    wired = true;
    for (auto& slider : sliders) {
      slider.changes = 0;
    }
  }

  std::array<int, 3> positions() const {
    return {sliders[0].position(), sliders[1].position(), sliders[2].position()};
  }
  std::array<std::string, 3> valueTexts() const {
    return {values[0].caption(), values[1].caption(), values[2].caption()};
  }
};

}  // namespace fakes

#ifdef QT_TESTLIB_LIB
// A failed comparison of positions prints the positions.
namespace QTest {
// Must be declared before the first comparison of such arrays, so it sits in this shared header;
// inline lets several test sources include it.
template <>
inline char* toString(const std::array<int, 3>& values) {
  const std::string text = "{" + std::to_string(values[0]) + ", " + std::to_string(values[1]) +
                           ", " + std::to_string(values[2]) + "}";
  // QtTest releases the returned text with delete[], so it has to be a qstrdup copy and not a
  // pointer into the local string.
  return qstrdup(text.c_str());
}
}  // namespace QTest
#endif
