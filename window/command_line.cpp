// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/command_line.h"

#include <QChar>
#include <QCommandLineParser>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/colour_rules.h"
#include "platform/utf8.h"

namespace composition {
namespace {

// Qt's own options that take a value, and those that do not; Qt reads them itself.
constexpr const char* kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "session",
                                           "display",
                                           "geometry",
                                           "name",
                                           "title",
                                           "visual",
                                           "style",
                                           "stylesheet",
                                           "qmljsdebugger"};
// Registered without a value name, so an argument after one of these stays a positional one: in
// -reverse FF8000 the colour is still found.
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

// Written by hand rather than generated by the parser, so an option added in ParseCommandLine
// needs its line here too. Both examples name the same colour: FF8000 is red 255, green 128, blue
// 0, and 255 + 256 × 128 = 33023.
constexpr const char* kHelp =
    "Aufruf: tintar [Optionen] [Farbe]\n"
    "Setzt eine RGB-Farbe mit drei Schiebereglern zusammen und bringt sie über die\n"
    "Zwischenablage.\n"
    "\n"
    "Farbe:\n"
    "  Die Startfarbe an Stelle der Farbe aus der Zwischenablage: sechs\n"
    "  Hexadezimalziffern wie FF8000, mit --dezimal eine Dezimalzahl wie 33023\n"
    "  (Rot + 256 × Grün + 65536 × Blau).\n"
    "\n"
    "Optionen:\n"
    "  -d, --dezimal  zeigt den Wert von Anfang an dezimal\n"
    "  -p, --print    schreibt beim Schließen des Fensters den angezeigten Wert, wie\n"
    "                 Kopieren ihn ablegt, auf die Standardausgabe, und endet dann\n"
    "  -h, --help     zeigt diese Hilfe\n"
    "  -v, --version  zeigt die Version\n"
    "\n"
    "Dazu die Optionen von Qt, etwa -display ANZEIGE, -platform NAME, -style STIL.\n";

// Of an argument that may be any length and hold any bytes, what a message shows: its start,
// with every character that would not print (controls, a byte-order mark, broken UTF-8) as
// its code.
constexpr std::size_t kExcerptChars = 24;

// Expects one character per byte, as ParseCommandLine builds its arguments; toLatin1 then gives
// back the exact bytes, which are decoded as UTF-8 only here, for display.
QString Excerpt(const QString& bytes) {
  const QByteArray raw = bytes.toLatin1();
  const auto chars = platform::DecodeUtf8(std::string_view(raw.constData(), raw.size()));
  QString shown;
  for (std::size_t i = 0; i < chars.size() && i < kExcerptChars; ++i) {
    const char32_t c = chars[i];
    // The replacement character counts as printable for Qt, so it is tested by itself; otherwise
    // broken UTF-8 would not appear as a code.
    if (c != platform::kReplacementChar && QChar::isPrint(c)) {
      shown += QString::fromUcs4(&c, 1);
    } else {
      shown += c < 0x80 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                        : QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
  }
  // The limit counts decoded characters, not bytes or the length of their codes, so exactly 24
  // characters get no ellipsis.
  if (chars.size() > kExcerptChars) {
    shown += QStringLiteral("…");
  }
  return shown;
}

// Returns the exit status for a mistake, so that ParseCommandLine can report and return in one
// statement.
int Mistake(const QString& what) {
  std::fprintf(stderr, "tintar: %s\n„tintar --help“ zeigt, was geht.\n", qPrintable(what));
  return 2;
}

bool IsColour(const std::string& text, bool decimal) {
  if (decimal) {
    return tintar::ParsePackedDecimal(text).has_value();
  }
  // Must come before the loop, which reads text[i + 1] up to index 5. It also refuses an empty
  // argument and a leading #.
  if (text.size() != 6) {
    return false;
  }
  for (std::size_t i = 0; i < 6; i += 2) {
    if (!tintar::ParseHexPair(text[i], text[i + 1])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The order of the checks decides what wins: an unknown option beats --help, --help beats
// --version, and both are answered before the colour is looked at.
std::variant<CommandLine, int> ParseCommandLine(int argc, char** argv) {
  // Each byte as one character: the colour is then read as given, byte-order mark and all
  // (a conversion from UTF-8 would drop one), and a display's name reaches setenv unchanged.
  QStringList arguments;
  // The program's name goes in too, since parse() skips the first entry.
  for (int i = 0; i < argc; ++i) {
    arguments << QString::fromLatin1(argv[i]);
  }
  QCommandLineParser parser;
  // As Qt writes its own: -display, -platform.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption decimal(QStringList{QStringLiteral("d"), QStringLiteral("dezimal")});
  const QCommandLineOption print(QStringList{QStringLiteral("p"), QStringLiteral("print")});
  parser.addOptions({help, version, decimal, print});
  // Known here only so that parse() accepts them and keeps their values apart from the colour:
  // -style fusion FF8000 leaves one positional argument. The non-empty value name is what makes an
  // option take a value.
  for (const char* name : kQtValueOptions) {
    parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("x")));
  }
  for (const char* name : kQtFlags) {
    parser.addOption(QCommandLineOption(QLatin1String(name)));
  }
  // parse() reports failure to its caller, where process() would print its own message and exit.
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
      // A name of several letters gets two dashes even if typed with one: -dp is read as one long
      // option, not as -d and -p, and is reported as --dp.
      const QString dashes =
          unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
      return Mistake(
          QStringLiteral("unbekannte Option „%1%2“").arg(dashes, Excerpt(unknown.first())));
    }
    return Mistake(QStringLiteral("einer Option fehlt ihr Wert"));
  }
  if (parser.isSet(help)) {
    return WriteToOutput(kHelp) ? 0 : 1;
  }
  if (parser.isSet(version)) {
    return WriteToOutput(std::string("tintar ") + TINTAR_VERSION + "\n") ? 0 : 1;
  }
  CommandLine line;
  line.decimal = parser.isSet(decimal);
  line.print = parser.isSet(print);
  // If the option is repeated, the last value counts.
  line.display = parser.value(QStringLiteral("display")).toLatin1().toStdString();
  const QStringList colours = parser.positionalArguments();
  if (colours.size() > 1) {
    return Mistake(QStringLiteral("nur eine Farbe, bitte"));
  }
  if (!colours.isEmpty()) {
    line.colour = colours.first().toLatin1().toStdString();
    // Checked by the display mode chosen, wherever --dezimal stands on the line: parsing is
    // complete by now.
    if (!IsColour(line.colour, line.decimal)) {
      const QString shown = Excerpt(colours.first());
      return Mistake(line.decimal ? QStringLiteral("„%1“ ist keine Farbe: eine Dezimalzahl wie "
                                                   "33023, höchstens 16777215")
                                        .arg(shown)
                                  : QStringLiteral("„%1“ ist keine Farbe: sechs "
                                                   "Hexadezimalziffern wie FF8000, oder "
                                                   "--dezimal und eine Zahl")
                                        .arg(shown));
    }
  }
  return line;
}

bool WriteToOutput(const std::string& text) {
  // Cleared so that an error left by an earlier call is not reported as this one's.
  errno = 0;
  // The flush belongs to the test: fputs may only fill the buffer, and a full disk then shows when
  // it is written out.
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
    return true;
  }
  // A failure that set no errno is reported as an input/output error, since strerror(0) would
  // describe success.
  SayOutputFailed(errno != 0 ? errno : EIO);
  return false;
}

// Takes the error as an argument, so that main can report its own failed write() in the same
// words.
void SayOutputFailed(int error) {
  std::fprintf(stderr, "tintar: die Standardausgabe nimmt nichts an: %s\n", std::strerror(error));
}

}  // namespace composition
