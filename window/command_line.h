// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's command line, read before the application exists, so that --help,
// --version and a mistake end the program without a display. Qt's own options (-display,
// -platform, -style, ...) pass through to Qt.

#include <string>
#include <variant>

namespace composition {

struct CommandLine {
  bool decimal = false;  // --dezimal: the decimal display from the start
  bool print = false;    // --print: the value shown goes to standard output at the close
  std::string colour;    // the starting colour as given; empty: the clipboard's
  std::string display;   // the X display Qt is told to open; empty: $DISPLAY
};

// The command line, or the exit status of a program that has already said what it had to
// (0 after --help or --version, 2 after a mistake, on standard error; 1 where standard
// output did not take the help or the version).
std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv);

// Writes `text` to standard output at once; where that fails (a full disk, a closed
// descriptor), says so on standard error and returns false.
bool WriteToOutput(const std::string& text);
// What WriteToOutput says when standard output failed with `error`.
void SayOutputFailed(int error);

}  // namespace composition
