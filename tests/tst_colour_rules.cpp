// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "model/colour_rules.h"

using namespace tintar;

// Checks the pure colour arithmetic without a form: snapping a channel, packing three channels
// into one number, and turning channels and packed values into text and back. Rows sit on the
// boundaries, and loops cover all 256 channel values where a rule must hold throughout.
class ColourRules : public QObject {
  Q_OBJECT

 private slots:
  // Levels are multiples of 51, so the midpoints end in .5 and no channel value is a tie: between
  // 0 and 51 the middle is 25.5, which sends 25 down and 26 up.
  void snapping_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("snapped");
    QTest::newRow("0 stays") << 0 << 0;
    QTest::newRow("25 rounds down to 00") << 25 << 0;
    QTest::newRow("26 rounds up to 33") << 26 << 51;
    QTest::newRow("76 rounds down to 33") << 76 << 51;
    QTest::newRow("77 rounds up to 66") << 77 << 102;
    QTest::newRow("127 rounds down to 66") << 127 << 102;
    QTest::newRow("128 rounds up to 99") << 128 << 153;
    QTest::newRow("229 rounds down to CC") << 229 << 204;
    QTest::newRow("230 rounds up to FF") << 230 << 255;
    QTest::newRow("255 stays") << 255 << 255;
  }
  void snapping() {
    QFETCH(int, channel);
    QFETCH(int, snapped);
    QCOMPARE(SnapWebSafe(channel), snapped);
  }

  void snappingGivesAWebSafeLevelAndIsIdempotent() {
    for (int v = 0; v <= 255; ++v) {
      const int once = SnapWebSafe(v);
      // The range is checked too, because -51 and 306 are also multiples of 51.
      QVERIFY2(once % 51 == 0 && once >= 0 && once <= 255, qPrintable(QString::number(v)));
      // A snapped slider is snapped again by the next refresh, so a level that moved once more
      // would never settle.
      QCOMPARE(SnapWebSafe(once), once);
      // Half of 51 is 25.5, so a whole number is at most 25 away from its nearest level.
      QVERIFY2(std::abs(once - v) <= 25, qPrintable(QString::number(v)));
    }
  }

  void packing_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("packed");
    QTest::newRow("black") << 0 << 0 << 0 << 0;
    // 255 + 128 * 256 + 0 * 65536 = 33023.
    QTest::newRow("orange") << 255 << 128 << 0 << 33023;
    QTest::newRow("blue is the high byte") << 0 << 0 << 255 << 16711680;
    QTest::newRow("white") << 255 << 255 << 255 << 16777215;
  }
  void packing() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, packed);
    QCOMPARE(Pack(red, green, blue), packed);
  }

  void channelHex_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("10 gets a leading zero") << 10 << "0A";
    QTest::newRow("16") << 16 << "10";
    QTest::newRow("171 upper case") << 171 << "AB";
    QTest::newRow("255") << 255 << "FF";
  }
  void channelHex() {
    QFETCH(int, channel);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ChannelHex(channel)), text);
  }

  void channelHexParsesBackForEveryValue() {
    for (int v = 0; v <= 255; ++v) {
      const std::string hex = ChannelHex(v);
      QCOMPARE(hex.size(), std::size_t{2});
      QCOMPARE(ParseHexPair(hex[0], hex[1]), std::optional<int>(v));
      // Parsing must accept lower case as well; tolower leaves a decimal digit as it is.
      const auto lower = static_cast<char>(std::tolower(hex[1]));
      QCOMPARE(ParseHexPair(hex[0], lower), std::optional<int>(v));
    }
    // One bad character in either place rejects the whole pair.
    QCOMPARE(ParseHexPair('Z', '1'), std::nullopt);
    QCOMPARE(ParseHexPair('1', 'g'), std::nullopt);
  }

  void decimalText() {
    QCOMPARE(QString::fromStdString(DecimalText(0)), "0");
    QCOMPARE(QString::fromStdString(DecimalText(33023)), "33023");
  }

  void packedDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");  // -1: rejected
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("orange") << "33023" << 33023;
    QTest::newRow("white") << "16777215" << 16777215;
    // Leading zeros are allowed but count towards the limit of ten characters.
    QTest::newRow("leading zeros, ten digits") << "0000033023" << 33023;
    QTest::newRow("one past white") << "16777216" << -1;
    // Passes the length limit, so the value itself must be refused although it does not fit an
    // int.
    QTest::newRow("ten digits past 32 bits") << "9999999999" << -1;
    // Its value is only 1, so it is the length that rejects it.
    QTest::newRow("eleven digits") << "00000000001" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("sign") << "+255" << -1;
    QTest::newRow("minus") << "-1" << -1;
    QTest::newRow("space") << " 255" << -1;
    QTest::newRow("exponent") << "1e5" << -1;
    QTest::newRow("hex") << "FF8000" << -1;
  }
  void packedDecimal() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto parsed = ParsePackedDecimal(text.toStdString());
    // A packed colour is never negative, so -1 can stand for an empty result.
    QCOMPARE(parsed.value_or(-1), value);
  }
};

QTEST_APPLESS_MAIN(ColourRules)
#include "tst_colour_rules.moc"
