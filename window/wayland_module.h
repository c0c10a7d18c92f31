// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Wayland clipboard lives in a module of its own (tintar-wayland.so), loaded only when
// the program runs on Wayland: on X11 the program then maps neither the Wayland client
// library nor its dependencies, and links none of their symbols at start.

#include "platform/controls.h"

extern "C" {
// The clipboard on Qt's own Wayland connection, or null where Qt has none; the module's
// holder program is `holder` (empty: none).
using TintarWaylandClipboardFn = platform::Clipboard* (*)(const char* holder);
// Whether a clipboard made by the function above holds a copy that lives only in this
// process.
using TintarWaylandKeepsCopyFn = bool (*)(platform::Clipboard* clipboard);
// Has `lost` called once that copy is gone (another client took the selection, or the
// compositor refused it).
using TintarWaylandWhenCopyLostFn = void (*)(platform::Clipboard* clipboard, void (*lost)());
// Waits for a copy still on its way to the holder, as the program does before it ends.
using TintarWaylandSettleCopyFn = void (*)(platform::Clipboard* clipboard);
}

inline constexpr const char* kTintarWaylandClipboard = "TintarWaylandClipboard";
inline constexpr const char* kTintarWaylandKeepsCopy = "TintarWaylandKeepsCopy";
inline constexpr const char* kTintarWaylandWhenCopyLost = "TintarWaylandWhenCopyLost";
inline constexpr const char* kTintarWaylandSettleCopy = "TintarWaylandSettleCopy";
