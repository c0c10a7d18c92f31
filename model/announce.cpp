// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/announce.h"

#include "model/colour_rules.h"
#include "model/refresh.h"

namespace tintar {

// ShownValue gives the colour as of the last refresh, so ask for this phrase only after
// refreshing.
std::string ColourSaid(const Form& form) {
  return "Farbwert: " + ShownValue(form);
}

std::string ChannelValueSaid(int value) {
  return std::to_string(value) + " von " + std::to_string(kChannelMax);
}

std::string MovedSaid(const Form& form) {
  return ColourSaid(form);
}

std::string ToggledSaid(const Form& form, const platform::MenuEntry* entry, bool colourChanged) {
  if (entry == form.mnu_Mode_Dec || entry == form.mnu_Mode_Hex) {
    // A choice of the pair always shows the colour anew.
    return std::string(entry == form.mnu_Mode_Dec ? "Dezimal" : "Hexadezimal") + " gewählt, " +
           ColourSaid(form);
  }
  // Entries are told apart by address, and whatever is not matched above or here is spoken as
  // HTML-Standard; a further checkable entry needs its own case.
  std::string said = entry == form.mnu_Edit_ForeColor ? "Vordergrundfarbe" : "HTML-Standard";
  said += entry->checked() ? " ein" : " aus";
  if (colourChanged) {
    said += ", " + ColourSaid(form);
  }
  return said;
}

std::string CopiedSaid(const std::string& text) {
  return "Kopiert: " + text;
}

std::string PastedSaid(const Form& form, bool taken) {
  if (!taken) {
    return "Nichts eingefügt";
  }
  // Names the form's colour, not the pasted text: in hex display without snapping, 00ZZ80 over
  // 111111 sets red and blue only and is spoken as 001180.
  return "Eingefügt, " + ColourSaid(form);
}

}  // namespace tintar
