// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipboard/exchange.h"

#include <exception>
#include <string>
#include <vector>

#include "model/colour_rules.h"
#include "model/refresh.h"

namespace tintar {
namespace {

// Code points of UTF-8 text; a byte that starts no valid sequence counts as one character,
// so malformed text still has a length and never matches a colour.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      length = 1, cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, min = 0x10000;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacement);
    i += valid ? length : 1;
  }
  return out;
}

void SetChannel(Form& form, int channel, int value) {
  try {
    // The refresh that the change raises would snap the value anyway; snapping it first
    // spares a second change and a second refresh per slider.
    if (form.mnu_Mode_HTML->checked()) {
      value = SnapWebSafe(value);
    }
    form.HScroll1[channel]->setPosition(value);
  } catch (const std::exception&) {
    // A failed assignment leaves this slider where it was; the others still apply.
  }
}

void PasteHex(Form& form, const std::vector<char32_t>& chars) {
  if (chars.size() != 6) {
    return;
  }
  for (int channel = 0; channel < 3; ++channel) {
    const char32_t high = chars[2 * channel];
    const char32_t low = chars[2 * channel + 1];
    if (high > 0x7F || low > 0x7F) {
      continue;
    }
    if (auto value = ParseHexPair(static_cast<char>(high), static_cast<char>(low))) {
      SetChannel(form, channel, *value);
    }
  }
}

void PasteDecimal(Form& form, const std::string& text) {
  if (auto packed = ParsePackedDecimal(text)) {
    SetChannel(form, 0, *packed & 0xFF);
    SetChannel(form, 1, (*packed >> 8) & 0xFF);
    SetChannel(form, 2, (*packed >> 16) & 0xFF);
  }
}

void WriteText(platform::Clipboard& clipboard, const std::string& text) {
  // Writing replaces whatever is there, so a clear that fails does not stop the copy.
  try {
    clipboard.clear();
  } catch (const std::exception&) {
  }
  try {
    clipboard.setText(text);
  } catch (const std::exception&) {
  }
}

}  // namespace

void Copy(Form& form, platform::Clipboard& clipboard) {
  WriteText(clipboard, form.mnu_Mode_Hex->checked() ? form.ColorHex : DecimalText(form.ColorValue));
}

void CopySummaryLine(Form& form, platform::Clipboard& clipboard) {
  WriteText(clipboard, form.Label3->caption());
}

void Paste(Form& form, platform::Clipboard& clipboard) {
  platform::ClipboardText read;
  try {
    read = clipboard.text(kPasteMaxBytes);
  } catch (const std::exception&) {
    read = {};
  }
  PasteText(form, read);
}

void PasteText(Form& form, const platform::ClipboardText& read) {
  if (read.tooLong) {
    return;
  }
  const std::vector<char32_t> chars = DecodeUtf8(read.text);
  if (chars.size() > kPasteMaxChars) {
    return;
  }
  if (form.mnu_Mode_Hex->checked()) {
    PasteHex(form, chars);
  } else {
    PasteDecimal(form, read.text);
  }
  try {
    RefreshColor(form);
  } catch (const std::exception&) {
  }
}

void PasteWhenReady(Form& form, platform::Clipboard& clipboard, std::function<bool()> wanted) {
  try {
    clipboard.textWhenReady(kPasteMaxBytes,
                            [&form, wanted = std::move(wanted)](platform::ClipboardText read) {
                              if (wanted()) {
                                PasteText(form, read);
                              }
                            });
  } catch (const std::exception&) {
    // A clipboard that cannot be read leaves the starting colour as it is.
  }
}

}  // namespace tintar
