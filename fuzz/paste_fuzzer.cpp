// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the clipboard text of a paste. The first byte picks the display, the
// snapping and the target; the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "clipboard/exchange.h"
#include "fakes.h"
#include "model/colour_rules.h"
#include "model/refresh.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "paste broke: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const bool hex = data[0] & 1;
  const bool snapping = data[0] & 2;
  const bool foreground = data[0] & 4;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  fakes::Form f;
  f.place(17, 128, 250);
  f.hex.setChecked(hex);
  f.dec.setChecked(!hex);
  f.html.setChecked(snapping);
  f.foreColor.setChecked(foreground);
  tintar::RefreshColor(f.form);
  const auto before = f.positions();
  f.window.caption = "untouched";

  fakes::Clipboard clipboard;
  clipboard.content = text;
  tintar::Paste(f.form, clipboard);

  for (const auto& slider : f.sliders) {
    Check(!slider.outOfRange, "a position outside 0 to 255 was set");
    Check(slider.position() >= 0 && slider.position() <= 255, "position out of range");
  }
  // Over 40 bytes is surely over ten characters; ten bytes or fewer surely are not.
  if (text.size() > tintar::kPasteMaxBytes) {
    Check(f.window.caption == "untouched", "a long text refreshed");
    Check(f.positions() == before, "a long text moved a slider");
    return 0;
  }
  if (text.size() <= tintar::kPasteMaxChars) {
    Check(f.window.caption != "untouched", "a short text did not refresh");
  }
  if (f.window.caption != "untouched") {
    static const std::regex shape(
        R"(Farbwert: ([0-9A-F]{6}|0|[1-9][0-9]{0,7}) \[(Vordergrund|Hintergrund)\])");
    Check(std::regex_match(f.window.caption, shape), "malformed caption");
    Check((f.window.caption.find("[Vordergrund]") != std::string::npos) == foreground,
          "wrong target in the caption");
    Check(f.form.ColorValue == tintar::Pack(f.positions()[0], f.positions()[1], f.positions()[2]),
          "ColorValue disagrees with the sliders");
  }
  return 0;
}
