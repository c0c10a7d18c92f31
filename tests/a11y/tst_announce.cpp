// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "clipboard/exchange.h"
#include "fakes.h"
#include "model/announce.h"
#include "model/commands.h"
#include "model/refresh.h"

// The words a screen reader says after a command, over the fake form: the states a toggle
// leaves, and a colour only where the command changed or showed it anew. The Orca test
// hears the same texts through the real window.
class Announce : public QObject {
  Q_OBJECT

 private slots:
  // Each row starts from red 10, green 128, blue 255, which is 0A80FF in hex. `times` is how often
  // the command runs; only the words after the last run are compared.
  void aToggleSaysTheEntryAndItsNewState_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("said");
    QTest::newRow("snapping on moves the colour")
        << "html" << 1 << "HTML-Standard ein, Farbwert: 0099FF";
    // The first run has already moved the colour to 0099FF; the second leaves it there, so no
    // colour is said.
    QTest::newRow("snapping off keeps it") << "html" << 2 << "HTML-Standard aus";
    QTest::newRow("the sample as the target") << "fore" << 1 << "Vordergrundfarbe ein";
    QTest::newRow("the swatch again") << "fore" << 2 << "Vordergrundfarbe aus";
    // Decimal has red in the lowest byte: 255 * 65536 + 128 * 256 + 10 = 16744458.
    QTest::newRow("decimal shows the colour anew")
        << "dec" << 1 << "Dezimal gewählt, Farbwert: 16744458";
    QTest::newRow("hex, chosen again") << "hex" << 1 << "Hexadezimal gewählt, Farbwert: 0A80FF";
  }
  void aToggleSaysTheEntryAndItsNewState() {
    QFETCH(QString, command);
    QFETCH(int, times);
    fakes::Form f;
    f.place(10, 128, 255);
    tintar::RefreshColor(f.form);
    // The entries point into `f`, so each routine is paired with the menu entry of the very form
    // it changes.
    const std::map<QString, std::pair<void (*)(tintar::Form&), platform::MenuEntry*>> commands{
        {"html", {&tintar::ToggleSnapping, &f.html}},
        {"fore", {&tintar::ToggleForeColor, &f.foreColor}},
        {"dec", {&tintar::ChooseDecimal, &f.dec}},
        {"hex", {&tintar::ChooseHex, &f.hex}}};
    const auto [routine, entry] = commands.at(command);
    std::string said;
    for (int i = 0; i < times; ++i) {
      // Taken anew in each round, so that a change made by an earlier run does not count for the
      // last one.
      const platform::PackedColor before = f.form.ColorValue;
      routine(f.form);
      said = tintar::ToggledSaid(f.form, entry, f.form.ColorValue != before);
    }
    QTEST(QString::fromStdString(said), "said");
  }

  void aPasteSaysItsColourOrThatNothingWasTaken_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("said");
    // 33023 is 128 * 256 + 255: red 255, green 128, blue 0.
    QTest::newRow("a new colour") << "33023"
                                  << "Eingefügt, Farbwert: 33023";
    // Pasting the colour already shown still counts as taken, and it is said again.
    QTest::newRow("the colour shown") << "16744458"
                                      << "Eingefügt, Farbwert: 16744458";
    QTest::newRow("no colour") << "rot"
                               << "Nichts eingefügt";
    // The same colour as 33023, but written in hex, which is not taken while the form shows
    // decimal.
    QTest::newRow("hex in decimal display") << "FF8000"
                                            << "Nichts eingefügt";
    QTest::newRow("too long") << "12345678901"
                              << "Nichts eingefügt";
  }
  void aPasteSaysItsColourOrThatNothingWasTaken() {
    QFETCH(QString, clipboard);
    fakes::Form f;
    f.place(10, 128, 255);
    // The rows rely on decimal display, both for what is accepted and for how the colour is said.
    tintar::ChooseDecimal(f.form);
    fakes::Clipboard board;
    board.content = clipboard.toStdString();
    // The result of Paste is handed on, since an unchanged colour would not tell a repeated paste
    // from a refused one.
    const bool taken = tintar::Paste(f.form, board);
    QTEST(QString::fromStdString(tintar::PastedSaid(f.form, taken)), "said");
  }
};

// No application object is created, so the code under test must get by without one.
QTEST_APPLESS_MAIN(Announce)
#include "tst_announce.moc"
