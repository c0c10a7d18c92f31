// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/refresh.h"

#include "model/colour_rules.h"

namespace tintar {

// Works from the controls as they stand and writes the result back to them, leaving ColorValue and
// ColorHex in the Form for ShownValue to report. The order matters: the steps are set first,
// snapping then moves the sliders, and only after that are the positions read, so the colour and
// the texts agree with what the sliders show. The two menu marks for target and number format then
// decide which label is coloured and which texts are written.
void RefreshColor(Form& form) {
  const bool snapping = form.mnu_Mode_HTML->checked();
  const SliderSteps steps = StepsFor(snapping);
  for (auto* slider : form.HScroll1) {
    slider->setPageStep(steps.page);
  }
  for (auto* slider : form.HScroll1) {
    slider->setArrowStep(steps.arrow);
  }
  if (snapping) {
    // Each set may run a nested refresh that snaps the rest; reading every position just
    // before its own set keeps the outer pass from undoing that work.
    for (auto* slider : form.HScroll1) {
      // A slider already at its snapped position raises no notification, so it starts no further
      // nested refresh.
      slider->setPosition(SnapWebSafe(slider->position()));
    }
  }
  for (auto* slider : form.HScroll1) {
    slider->redraw();
  }

  const int red = form.HScroll1[0]->position();
  const int green = form.HScroll1[1]->position();
  const int blue = form.HScroll1[2]->position();
  // For 255, 128, 0 this is 255 + 256 * 128 + 0 = 33023.
  form.ColorValue = Pack(red, green, blue);

  const bool foreground = form.mnu_Edit_ForeColor->checked();
  // Just one of the two labels is coloured; the other keeps the colour it last got.
  if (foreground) {
    form.Label5->setForeColor(form.ColorValue);
  } else {
    form.Label4->setBackColor(form.ColorValue);
  }

  const std::string target = foreground ? " [Vordergrund]" : " [Hintergrund]";
  const std::string rgb =
      "RGB(" + DecimalText(red) + ", " + DecimalText(green) + ", " + DecimalText(blue) + ") = ";
  const int channels[] = {red, green, blue};
  if (form.mnu_Mode_Hex->checked()) {
    // Emptied first, or the digits would pile up behind those of the last refresh. Decimal mode
    // leaves the old text in place.
    form.ColorHex.clear();
    for (int i = 0; i < 3; ++i) {
      const std::string text = ChannelHex(channels[i]);
      form.Label2[i]->setCaption(text);
      form.ColorHex += text;
    }
    form.window->setCaption("Farbwert: " + form.ColorHex + target);
    form.Label3->setCaption(rgb + form.ColorHex + " (Hex)");
  } else {
    form.window->setCaption("Farbwert: " + DecimalText(form.ColorValue) + target);
    for (int i = 0; i < 3; ++i) {
      form.Label2[i]->setCaption(DecimalText(channels[i]));
    }
    form.Label3->setCaption(rgb + DecimalText(form.ColorValue) + " (Long)");
  }
}

// The mark is read live but the values are stored, so a change of mode needs a refresh before this
// is called.
std::string ShownValue(const Form& form) {
  return form.mnu_Mode_Hex->checked() ? form.ColorHex : DecimalText(form.ColorValue);
}

}  // namespace tintar
