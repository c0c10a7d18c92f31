// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a screen reader says after each of the user's actions, in a few words: the result
// of the action and nothing the screen reader says of its own accord (a slider's new value,
// a focused control's name).

#include <string>

#include "model/form.h"

namespace tintar {

// The colour as the title shows it, without the target: "Farbwert: FF8000".
std::string ColourSaid(const Form& form);

// A slider's value as a screen reader reads it, on the scale of the channel: "10 von 255".
std::string ChannelValueSaid(int value);

// After a slider move: the colour, since the screen reader speaks the slider's value.
std::string MovedSaid(const Form& form);

// After a click on one of the form's checkable entries: "HTML-Standard ein", "Dezimal
// gewählt" and the colour as now shown; after the others the colour only when it changed.
std::string ToggledSaid(const Form& form, const platform::MenuEntry* entry, bool colourChanged);

// After a copy: the text put on the clipboard.
std::string CopiedSaid(const std::string& text);

// After Einfügen: the colour taken, also where it was the one shown already, or that the
// clipboard held none.
std::string PastedSaid(const Form& form, bool taken);

}  // namespace tintar
