// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both clipboard holders (X11 and Wayland) share: how the program starts one, and how
// a holder detaches, takes its text and reports that it holds the selection.

#include <cstddef>
#include <string>

namespace platform::holder {

// Starts the holder `program` with `text`. True once it holds the selection, so that a
// paste anywhere sees the new text; a holder that does not get that far (take the
// selection, answer "ok" and detach) within a short deadline is ended and counts as none.
bool Start(const std::string& program, const std::string& text);

// The most a holder keeps; the program never copies more than a summary line.
inline constexpr std::size_t kMaxText = 64 * 1024;

// Leaves the program: the process it started ends at once (it waits only for that one),
// the holder goes on in a session of its own, in `/`, with none of the program's
// descriptors beyond 0 to 2. False where that failed; the holder then gives up.
bool Detach();

// The text on `fd` up to its end, cut at kMaxText.
std::string ReadText(int fd);

// Tells the program that the selection is held ("ok") and lets go of standard input,
// output and error. False where the program did not get the answer.
bool ConfirmHeld();

}  // namespace platform::holder
