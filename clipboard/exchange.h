// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Moving the colour through the system clipboard as plain text. None of these routines
// lets a clipboard failure escape: the user sees the window as it was, never a crash.

#include <functional>
#include <string>

#include "model/form.h"
#include "platform/controls.h"

namespace tintar {

// Puts ColorHex (hex display) or the decimal ColorValue on the clipboard, as of the last
// refresh. Does not refresh.
void Copy(Form& form, platform::Clipboard& clipboard);

// Takes RRGGBB (hex display, either case) or a decimal packed colour (decimal display)
// from the clipboard into the sliders, then refreshes. A text longer than
// kPasteMaxChars changes nothing at all, not even by a refresh. Whether it took a colour
// (a channel at least), even one equal to the colour shown.
bool Paste(Form& form, platform::Clipboard& clipboard);

// Paste with a text already read.
bool PasteText(Form& form, const platform::ClipboardText& read);

// Paste once the clipboard can answer, if `wanted` still says so then (the user may have
// changed the colour meanwhile): the start-up paste and Einfügen, neither of which may hold
// the window. `wanted` must stay callable as long as
// the clipboard may answer; it is asked before the form is touched.
// `applied`, where given, runs right after the text has been taken in, with whether it
// held a colour.
void PasteWhenReady(Form& form, platform::Clipboard& clipboard, std::function<bool()> wanted,
                    std::function<void(bool)> applied = {});

// Puts the summary line, as shown, on the clipboard.
void CopySummaryLine(Form& form, platform::Clipboard& clipboard);

inline constexpr std::size_t kPasteMaxChars = 10;
// A character takes at most four bytes of UTF-8.
inline constexpr std::size_t kPasteMaxBytes = 4 * kPasteMaxChars;

}  // namespace tintar
