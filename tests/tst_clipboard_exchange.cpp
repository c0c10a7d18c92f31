// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "clipboard/exchange.h"
#include "fakes.h"
#include "model/refresh.h"

using namespace tintar;
using Positions = std::array<int, 3>;
using Failure = fakes::Clipboard::Failure;

// Lets a test column hold the three positions. The alias is needed because the comma in
// std::array<int, 3> would split the macro's argument in two.
Q_DECLARE_METATYPE(Positions)

namespace {
// Put into the caption before a paste: if it is still there afterwards, the form was not
// refreshed.
constexpr char kUntouched[] = "untouched";
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

// Runs the paste and copy routines on a fake form and a fake clipboard, which can be told to fail
// or to answer late. The tests then look at slider positions, caption and clipboard content, so no
// display or real clipboard takes part.
class ClipboardExchange : public QObject {
  Q_OBJECT

 private slots:
  // Sliders start at 1, 2, 3, so one that a paste leaves alone can be told from one set to 0. Text
  // that is no colour still refreshes the form; only text of more than ten characters returns
  // without a refresh.
  void paste_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("snapping");
    QTest::addColumn<Positions>("positions");  // from 1, 2, 3
    QTest::addColumn<bool>("refreshed");
    // Thirty bytes of UTF-8 but ten characters, which shows that the limit counts characters and
    // not bytes.
    const QByteArray ten = QByteArray("\xE2\x82\xAC").repeated(10);  // ten euro signs

    QTest::newRow("hex") << QByteArray("FF8000") << true << false << Positions{255, 128, 0} << true;
    QTest::newRow("hex in lower case")
        << QByteArray("ff8000") << true << false << Positions{255, 128, 0} << true;
    // Snapping goes to the nearest multiple of 51: 128 / 51 is about 2.5, just nearer to 3, so
    // green becomes 153. 255 and 0 are multiples already.
    QTest::newRow("hex snapped") << QByteArray("FF8000") << true << true << Positions{255, 153, 0}
                                 << true;
    // Seven characters, so no pair is read at all. Reading pairs regardless would give F8 and 00
    // for green and blue, hence 1, 248, 0.
    QTest::newRow("hash prefix is not a colour")
        << QByteArray("#FF8000") << true << false << Positions{1, 2, 3} << true;
    // 12 is 18 and 56 is 86; ZZ leaves green at its 2.
    QTest::newRow("a bad pair leaves only its slider")
        << QByteArray("12ZZ56") << true << false << Positions{18, 2, 86} << true;
    QTest::newRow("empty") << QByteArray() << true << false << Positions{1, 2, 3} << true;
    QTest::newRow("eleven characters do nothing")
        << QByteArray("FF8000FF800") << true << false << Positions{1, 2, 3} << false;
    QTest::newRow("16 MiB do nothing")
        << QByteArray(16 << 20, 'A') << true << false << Positions{1, 2, 3} << false;
    QTest::newRow("ten wide characters are short enough")
        << ten << true << false << Positions{1, 2, 3} << true;
    QTest::newRow("eleven wide characters do nothing")
        << ten + "x" << true << false << Positions{1, 2, 3} << false;
    // Six characters in eight bytes: the pairs are split by character, so only the last one is bad
    // and blue keeps its 3.
    QTest::newRow("six characters with wide ones")
        << QByteArray("FF80\xC3\xA4\xC3\xA4") << true << false << Positions{255, 128, 3} << true;
    // Cut to a char, U+0146 and U+0141 would read as 'F' and 'A'.
    QTest::newRow("a character past Latin-1 second in a pair")
        << QByteArray("Fņ8000") << true << false << Positions{1, 128, 0} << true;
    // Read as A0, the last pair would set blue to 160 instead of leaving its 3.
    QTest::newRow("a character past Latin-1 first in a pair")
        << QByteArray("FF80Ł0") << true << false << Positions{255, 128, 3} << true;
    // Each of the two stray bytes counts as one character, so the text has six and only the first
    // pair is bad. The literal is in two parts because the digits after \xFE would otherwise
    // belong to the escape.
    QTest::newRow("bytes that are not UTF-8") << QByteArray(
                                                     "\xFF\xFE"
                                                     "8000")
                                              << true << false << Positions{1, 128, 0} << true;
    // The length is given because QByteArray would otherwise stop at the NUL. The literal is split
    // so that the zeros after \0 are not read as part of an octal escape.
    QTest::newRow("a NUL spoils its pair only") << QByteArray(
                                                       "FF\0"
                                                       "000",
                                                       6)
                                                << true << false << Positions{255, 2, 0} << true;
    // As on the command line.
    QTest::newRow("a byte-order mark before hex") << QByteArray(
                                                         "\xEF\xBB\xBF"
                                                         "FF8000")
                                                  << true << false << Positions{1, 2, 3} << true;
    QTest::newRow("a byte-order mark before decimal")
        << QByteArray(
               "\xEF\xBB\xBF"
               "33023")
        << false << false << Positions{1, 2, 3} << true;
    // Red is the lowest byte: 255 + 128 * 256 = 33023.
    QTest::newRow("decimal") << QByteArray("33023") << false << false << Positions{255, 128, 0}
                             << true;
    // Zero is a colour, not a failed conversion: all three sliders move to 0.
    QTest::newRow("decimal zero") << QByteArray("0") << false << false << Positions{0, 0, 0}
                                  << true;
    QTest::newRow("decimal snapped")
        << QByteArray("33023") << false << true << Positions{255, 153, 0} << true;
    // White is 16777215, so this is the first number out of range. It moves no slider, rather than
    // wrapping round to black.
    QTest::newRow("decimal past white")
        << QByteArray("16777216") << false << false << Positions{1, 2, 3} << true;
    QTest::newRow("hex in decimal display")
        << QByteArray("FF8000") << false << false << Positions{1, 2, 3} << true;
    // Six decimal digits are valid hex too, and the display mode decides: 03, 30 and 23 are 3, 48
    // and 35.
    QTest::newRow("decimal in hex display")
        << QByteArray("033023") << true << false << Positions{3, 48, 35} << true;
  }
  void paste() {
    QFETCH(QByteArray, text);
    QFETCH(bool, hex);
    QFETCH(bool, snapping);
    QFETCH(bool, refreshed);
    fakes::Form f;
    f.place(1, 2, 3);
    f.hex.setChecked(hex);
    f.dec.setChecked(!hex);
    f.html.setChecked(snapping);
    // Set after the sliders and options, so that only Paste can be what replaces it.
    f.window.caption = kUntouched;
    fakes::Clipboard clipboard;
    clipboard.content = text.toStdString();

    Paste(f.form, clipboard);

    QTEST(f.positions(), "positions");
    QCOMPARE(Q(f.window.caption) != kUntouched, refreshed);
    QCOMPARE(clipboard.content, text.toStdString());
  }

  void pasteShowsThePastedColour() {
    fakes::Form f;
    fakes::Clipboard clipboard;
    clipboard.content = "FF8000";
    Paste(f.form, clipboard);
    QCOMPARE(Q(f.window.caption), "Farbwert: FF8000 [Hintergrund]");
    QCOMPARE(f.swatch.backColor, 33023);

    // With snapping, each slider that moves changes once and refreshes once.
    fakes::Form snapped;
    snapped.html.setChecked(true);
    // 26, 128 and 240 snap to 51, 153 and 255, which is 3399FF. One change per slider means that
    // each is set straight to its snapped value, not set first and corrected after.
    clipboard.content = "1A80F0";
    Paste(snapped.form, clipboard);
    QCOMPARE(Q(snapped.form.ColorHex), "3399FF");
    QCOMPARE(snapped.refreshes, 3);
    for (const auto& slider : snapped.sliders) {
      QCOMPARE(slider.changes, 1);
    }
  }

  void aLateStartUpPasteAppliesOnlyIfStillWanted_data() {
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<Positions>("positions");
    QTest::newRow("nothing changed meanwhile") << true << Positions{255, 128, 0};
    QTest::newRow("the user moved a slider") << false << Positions{0, 0, 9};
  }
  void aLateStartUpPasteAppliesOnlyIfStillWanted() {
    QFETCH(bool, wanted);
    fakes::Form f;
    fakes::Clipboard clipboard;
    clipboard.content = "FF8000";
    clipboard.deferred = true;
    PasteWhenReady(f.form, clipboard, [&wanted] { return wanted; });
    QCOMPARE(f.positions(), (Positions{0, 0, 0}));  // nothing until the clipboard answers
    // Moves a slider between the request and the answer. If the paste is still wanted it
    // overwrites this 9; if not, the 9 stays. The callback alone decides, as the slider moves in
    // both rows.
    f.sliders[2].setPosition(9);
    QVERIFY(clipboard.pending);
    clipboard.pending();
    QTEST(f.positions(), "positions");
  }

  // A failed read leaves the sliders alone. When green refuses its value it keeps 2, but blue is
  // still set to 0: one failure must not stop the sliders after it. The caption is refreshed in
  // all three rows.
  void pasteSurvivesFailures_data() {
    QTest::addColumn<Failure>("read");
    QTest::addColumn<bool>("greenRefuses");
    QTest::addColumn<Positions>("positions");
    QTest::newRow("read says nothing") << Failure::ReturnFalse << false << Positions{1, 2, 3};
    QTest::newRow("read throws") << Failure::Throw << false << Positions{1, 2, 3};
    QTest::newRow("a slider refuses") << Failure::None << true << Positions{255, 2, 0};
  }
  void pasteSurvivesFailures() {
    QFETCH(Failure, read);
    QFETCH(bool, greenRefuses);
    fakes::Form f;
    f.place(1, 2, 3);
    f.sliders[1].failSet = greenRefuses;
    fakes::Clipboard clipboard;
    clipboard.content = "FF8000";
    clipboard.failRead = read;
    Paste(f.form, clipboard);
    QTEST(f.positions(), "positions");
    QVERIFY(Q(f.window.caption).startsWith("Farbwert: "));
  }

  void copy_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<Positions>("positions");
    QTest::addColumn<QString>("copied");
    QTest::newRow("black in hex") << true << Positions{0, 0, 0} << "000000";
    QTest::newRow("black in decimal") << false << Positions{0, 0, 0} << "0";
    QTest::newRow("orange in hex") << true << Positions{255, 128, 0} << "FF8000";
    QTest::newRow("orange in decimal") << false << Positions{255, 128, 0} << "33023";
    // Small values keep their leading zero, as a paste needs six digits: 10, 0, 171 give 0A, 00,
    // AB.
    QTest::newRow("padded hex") << true << Positions{10, 0, 171} << "0A00AB";
    QTest::newRow("white in decimal") << false << Positions{255, 255, 255} << "16777215";
  }
  void copy() {
    QFETCH(bool, hex);
    QFETCH(Positions, positions);
    fakes::Form f;
    f.place(positions[0], positions[1], positions[2]);
    f.hex.setChecked(hex);
    f.dec.setChecked(!hex);
    RefreshColor(f.form);
    fakes::Clipboard clipboard;
    clipboard.content = "something else";
    Copy(f.form, clipboard);
    QTEST(Q(clipboard.content), "copied");
    QCOMPARE(clipboard.clears, 1);

    // Pasting what was copied changes nothing, in either display.
    f.place(9, 9, 9);
    // The sliders were moved to 9 first, so equal positions can only come from the pasted text.
    Paste(f.form, clipboard);
    QCOMPARE(f.positions(), positions);
  }

  void summaryLineCopiesTheSummaryLine() {
    fakes::Form f;
    f.place(255, 128, 0);
    RefreshColor(f.form);
    fakes::Clipboard clipboard;
    CopySummaryLine(f.form, clipboard);
    QCOMPARE(Q(clipboard.content), "RGB(255, 128, 0) = FF8000 (Hex)");
  }

  // A failed clear does not stop the write. After a failed write the clipboard holds what the
  // clear left: nothing if it worked, "old" if it threw as well.
  void copyFailuresChangeNothingElse_data() {
    QTest::addColumn<Failure>("clear");
    QTest::addColumn<Failure>("write");
    QTest::addColumn<QString>("content");
    QTest::newRow("clear refused, write still lands")
        << Failure::ReturnFalse << Failure::None << "FF8000";
    QTest::newRow("clear throws, write still lands") << Failure::Throw << Failure::None << "FF8000";
    QTest::newRow("write refused") << Failure::None << Failure::ReturnFalse << "";
    QTest::newRow("write throws") << Failure::None << Failure::Throw << "";
    QTest::newRow("both throw") << Failure::Throw << Failure::Throw << "old";
  }
  void copyFailuresChangeNothingElse() {
    QFETCH(Failure, clear);
    QFETCH(Failure, write);
    for (auto routine : {&Copy, &CopySummaryLine}) {
      fakes::Form f;
      f.place(255, 128, 0);
      RefreshColor(f.form);
      const auto caption = f.window.caption;
      const auto summary = f.summary.caption();
      fakes::Clipboard clipboard;
      clipboard.content = "old";
      clipboard.failClear = clear;
      clipboard.failWrite = write;
      routine(f.form, clipboard);
      QCOMPARE(f.positions(), (Positions{255, 128, 0}));
      QCOMPARE(Q(f.window.caption), Q(caption));
      QCOMPARE(Q(f.summary.caption()), Q(summary));
      QCOMPARE(Q(f.form.ColorHex), "FF8000");
      // The `content` column holds what Copy writes. For the summary line, only the form staying
      // unchanged is checked.
      if (routine == &Copy) {
        QTEST(Q(clipboard.content), "content");
      }
    }
  }
};

QTEST_APPLESS_MAIN(ClipboardExchange)
#include "tst_clipboard_exchange.moc"
