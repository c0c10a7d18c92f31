// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "platform/utf8.h"

// Runs one table of byte sequences through both the UTF-8 decoder and the Latin-1 converter. Each
// row holds the input bytes, the code points expected from decoding, and the expected Latin-1
// bytes. The test function builds a single view of the input and passes it to both functions, so
// the two must agree on where characters and errors lie.
class Utf8Test : public QObject {
  Q_OBJECT

 private slots:
  void decodesAndConvertsToLatin1_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QList<uint>>("codePoints");
    QTest::addColumn<QByteArray>("latin1");
    const uint r = platform::kReplacementChar;
    QTest::newRow("ascii") << QByteArray("FF8000") << QList<uint>{'F', 'F', '8', '0', '0', '0'}
                           << QByteArray("FF8000");
    QTest::newRow("two bytes within Latin-1")
        << QByteArray("Gr\xC3\xBCn") << QList<uint>{'G', 'r', 0xFC, 'n'} << QByteArray("Gr\xFCn");
    // The literal is split because "\xAC1" would be read as one hex escape. Three input bytes make
    // one code point, hence a single question mark.
    QTest::newRow("beyond Latin-1") << QByteArray(
                                           "\xE2\x82\xAC"
                                           "1")
                                    << QList<uint>{0x20AC, '1'} << QByteArray("?1");
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\xA8") << QList<uint>{0x1F3A8}
                                << QByteArray("?");
    QTest::newRow("stray continuation keeps what follows")
        << QByteArray(
               "\x80"
               "ABCD")
        << QList<uint>{r, 'A', 'B', 'C', 'D'} << QByteArray("?ABCD");
    QTest::newRow("lead cut short by ascii") << QByteArray(
                                                    "\xC3"
                                                    "A")
                                             << QList<uint>{r, 'A'} << QByteArray("?A");
    // A cut-off sequence gives one replacement per byte, not one for the whole sequence.
    QTest::newRow("three-byte lead at the end")
        << QByteArray("A\xE2\x82") << QList<uint>{'A', r, r} << QByteArray("A??");
    // Decoded naively, these bytes would give 0x2F, a slash in two bytes instead of one.
    QTest::newRow("overlong slash")
        << QByteArray("\xC0\xAF") << QList<uint>{r, r} << QByteArray("??");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QList<uint>{r, r, r}
                               << QByteArray("???");
    // The bits add up to 0x110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << QList<uint>{r, r, r, r} << QByteArray("????");
    // The explicit length keeps the bytes after the NUL, where a plain literal would end.
    QTest::newRow("nul is a character")
        << QByteArray("F\0F", 3) << QList<uint>{'F', 0, 'F'} << QByteArray("F\0F", 3);
    QTest::newRow("empty") << QByteArray() << QList<uint>{} << QByteArray();
  }
  void decodesAndConvertsToLatin1() {
    QFETCH(QByteArray, utf8);
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    QList<uint> decoded;
    for (const char32_t cp : platform::DecodeUtf8(text)) {
      decoded << static_cast<uint>(cp);
    }
    QTEST(decoded, "codePoints");
    const std::string latin1 = platform::Utf8ToLatin1(text);
    QTEST(QByteArray(latin1.data(), static_cast<qsizetype>(latin1.size())), "latin1");
  }
};

QTEST_APPLESS_MAIN(Utf8Test)
#include "tst_utf8.moc"
