// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipboard/exchange.h"

#include <exception>
#include <string>
#include <vector>

#include "model/colour_rules.h"
#include "model/refresh.h"
#include "platform/utf8.h"

namespace tintar {
namespace {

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

bool PasteHex(Form& form, const std::vector<char32_t>& chars) {
  if (chars.size() != 6) {
    return false;
  }
  bool taken = false;
  for (int channel = 0; channel < 3; ++channel) {
    const char32_t high = chars[2 * channel];
    const char32_t low = chars[2 * channel + 1];
    if (high > 0x7F || low > 0x7F) {
      continue;
    }
    if (auto value = ParseHexPair(static_cast<char>(high), static_cast<char>(low))) {
      SetChannel(form, channel, *value);
      taken = true;
    }
  }
  return taken;
}

bool PasteDecimal(Form& form, const std::string& text) {
  const auto packed = ParsePackedDecimal(text);
  if (packed) {
    SetChannel(form, 0, *packed & 0xFF);
    SetChannel(form, 1, (*packed >> 8) & 0xFF);
    SetChannel(form, 2, (*packed >> 16) & 0xFF);
  }
  return packed.has_value();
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
  WriteText(clipboard, ShownValue(form));
}

void CopySummaryLine(Form& form, platform::Clipboard& clipboard) {
  WriteText(clipboard, form.Label3->caption());
}

bool Paste(Form& form, platform::Clipboard& clipboard) {
  platform::ClipboardText read;
  try {
    read = clipboard.text(kPasteMaxBytes);
  } catch (const std::exception&) {
    read = {};
  }
  return PasteText(form, read);
}

bool PasteText(Form& form, const platform::ClipboardText& read) {
  if (read.tooLong) {
    return false;
  }
  const std::vector<char32_t> chars = platform::DecodeUtf8(read.text);
  if (chars.size() > kPasteMaxChars) {
    return false;
  }
  const bool taken =
      form.mnu_Mode_Hex->checked() ? PasteHex(form, chars) : PasteDecimal(form, read.text);
  try {
    RefreshColor(form);
  } catch (const std::exception&) {
  }
  return taken;
}

void PasteWhenReady(Form& form, platform::Clipboard& clipboard, std::function<bool()> wanted,
                    std::function<void(bool)> applied) {
  try {
    clipboard.textWhenReady(kPasteMaxBytes,
                            [&form, wanted = std::move(wanted),
                             applied = std::move(applied)](platform::ClipboardText read) {
                              if (wanted()) {
                                const bool taken = PasteText(form, read);
                                if (applied) {
                                  applied(taken);
                                }
                              }
                            });
  } catch (const std::exception&) {
    // A clipboard that cannot be read leaves the starting colour as it is.
  }
}

}  // namespace tintar
