// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 clipboard against a real server (started by with_xvfb.sh), with our holder and
// without one.

#include <unistd.h>

#include <QtTest>
#include <csignal>

#include "fakes.h"
#include "platform/x11/x11_clipboard.h"

using platform::x11::X11Clipboard;

class X11ClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void copiedTextIsReadBackAndOutlivesItsWriter() {
    fakes::Clipboard fallback;
    {
      X11Clipboard writer(TINTAR_HOLDER, fallback);
      QVERIFY(writer.clear());
      QVERIFY(writer.setText("FF8000"));
    }
    QVERIFY(fallback.content.empty());
    X11Clipboard reader(TINTAR_HOLDER, fallback);
    const platform::ClipboardText read = reader.text(40);
    QCOMPARE(QString::fromStdString(read.text), "FF8000");
    QVERIFY(!read.tooLong);

    QVERIFY(reader.setText("RGB(1, 2, 3) = 010203 (Hex)"));
    QVERIFY(reader.text(10).tooLong);
    QCOMPARE(QString::fromStdString(reader.text(40).text), "RGB(1, 2, 3) = 010203 (Hex)");

    // Clearing ends the holder; nothing is left to read.
    QVERIFY(reader.clear());
    QTRY_VERIFY(reader.text(40).text.empty());
  }

  void withoutAHolderTheFallbackTakesTheCopy() {
    fakes::Clipboard fallback;
    X11Clipboard clipboard("/nonexistent/tintar-clipboard", fallback);
    QVERIFY(clipboard.setText("0A00AB"));
    QCOMPARE(QString::fromStdString(fallback.content), "0A00AB");
    QCOMPARE(QString::fromStdString(clipboard.text(40).text), "0A00AB");
    QVERIFY(clipboard.clear());
    QVERIFY(fallback.content.empty());
  }

  void latin1BecomesUtf8() {
    QCOMPARE(QString::fromStdString(platform::x11::Latin1ToUtf8("Gr\xFCn")), "Grün");
  }
};

QTEST_APPLESS_MAIN(X11ClipboardTest)
#include "tst_x11_clipboard.moc"
