// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QScrollBar>
#include <QtTest>

#include "fakes.h"
#include "window/frmTintar.h"

// What the bus test cannot stage: a start-up paste that answers after a screen reader has
// already moved a slider.
class Accessible : public QObject {
  Q_OBJECT

 private slots:
  // 200 is C8 in hexadecimal. 300 lies beyond the slider's end at 255, so the title must show FF,
  // the clamped value.
  void aValueSetByAScreenReaderOutlivesALateStartUpPaste_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("title");
    QTest::newRow("inside the range") << 200 << "Farbwert: C80000 [Hintergrund]";
    QTest::newRow("above the range") << 300 << "Farbwert: FF0000 [Hintergrund]";
  }
  // The value is set through the accessibility interface while the clipboard read is still open;
  // answering that read afterwards must leave both title and slider alone.
  void aValueSetByAScreenReaderOutlivesALateStartUpPaste() {
    QFETCH(int, value);
    QFETCH(QString, title);
    fakes::Clipboard clipboard;
    // Set before the window exists, so that its start-up read is held back too.
    clipboard.deferred = true;
    clipboard.content = "0A80FF";
    frmTintar window(clipboard);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* red = window.findChild<QScrollBar*>(QStringLiteral("HScroll1_0"));
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(red);
    QVERIFY(slider);
    QCOMPARE(slider->role(), QAccessible::Slider);
    QAccessibleValueInterface* values = slider->valueInterface();
    QVERIFY(values);
    values->setCurrentValue(value);
    QCOMPARE(window.windowTitle(), title);

    // Proves that a read is really waiting; without one, the late answer below would test nothing.
    QVERIFY(clipboard.pending);
    clipboard.pending();
    QCOMPARE(window.windowTitle(), title);
    // The interface must report the slider's real position: 255, not 300, in the second row.
    QCOMPARE(values->currentValue().toInt(), red->value());
  }
};

QTEST_MAIN(Accessible)
#include "tst_accessible.moc"
