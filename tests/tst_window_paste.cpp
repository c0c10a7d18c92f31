// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Einfügen in the real window over a clipboard that answers when the test says so: the
// window goes on answering meanwhile, and a late answer lands only if the user has done
// nothing since.

#include <QAction>
#include <QScrollBar>
#include <QtTest>

#include "fakes.h"
#include "window/frmTintar.h"

// Drives a real window over a fake clipboard that, while deferred, leaves each read in pending
// until the test runs it. Tests trigger menu entries by object name, run or hold back that
// callback, and judge the outcome by the window title, which shows the colour and the chosen
// layer. init answers the start-up read first, so a pending callback found later in a test comes
// from that test's own paste. The last test instead builds its window anew, to look at the
// start-up read itself.
class WindowPaste : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  std::unique_ptr<frmTintar> window;

  QAction* entry(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  QScrollBar* slider(int i) {
    return window->findChild<QScrollBar*>(QStringLiteral("HScroll1_%1").arg(i));
  }

 private slots:
  void init() {
    clipboard = {};
    // Must be set before the window is built, because the constructor already begins the start-up
    // read.
    clipboard.deferred = true;
    window = std::make_unique<frmTintar>(clipboard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up read finds nothing.
    QVERIFY(clipboard.pending);
    // The exchange empties pending before the callback runs, so a later check of pending can only
    // see a new read.
    std::exchange(clipboard.pending, {})();
  }
  void cleanup() { window.reset(); }

  void aLateAnswerLandsOnlyIfNothingHappenedMeanwhile_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("title");
    QTest::newRow("nothing") << ""
                             << "Farbwert: 0A00AB [Hintergrund]";
    QTest::newRow("a slider moved") << "slider"
                                    << "Farbwert: 000001 [Hintergrund]";
    QTest::newRow("a command chosen") << "command"
                                      << "Farbwert: 000000 [Vordergrund]";
    QTest::newRow("copied") << "copy"
                            << "Farbwert: 000000 [Hintergrund]";
  }
  void aLateAnswerLandsOnlyIfNothingHappenedMeanwhile() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, title);
    clipboard.content = "0A00AB";
    entry("mnu_Edit_Paste")->trigger();
    // The read is under way, and the window has not waited for it.
    QVERIFY(clipboard.pending);
    QCOMPARE(window->windowTitle(), "Farbwert: 000000 [Hintergrund]");
    if (meanwhile == "slider") {
      // One key step on this slider changes the last byte alone, from 000000 to 000001.
      slider(2)->setFocus();
      QTest::keyClick(slider(2), Qt::Key_Right);
    } else if (meanwhile == "command") {
      entry("mnu_Edit_ForeColor")->trigger();
    } else if (meanwhile == "copy") {
      entry("mnu_Edit_Copy")->trigger();
      // Copying has put the window's own colour into the clipboard. With the old content back, an
      // answer that landed by mistake would show 0A00AB, not the 000000 expected anyway.
      clipboard.content = "0A00AB";
    }
    std::exchange(clipboard.pending, {})();
    QCOMPARE(window->windowTitle(), title);
  }

  void aSecondPasteReplacesTheFirst() {
    clipboard.content = "0A00AB";
    entry("mnu_Edit_Paste")->trigger();
    // Taken out and kept, so that the second paste can leave its own callback in pending. It runs
    // last, after 336699 has landed.
    auto first = std::exchange(clipboard.pending, {});
    clipboard.content = "336699";
    entry("mnu_Edit_Paste")->trigger();
    std::exchange(clipboard.pending, {})();
    QCOMPARE(window->windowTitle(), "Farbwert: 336699 [Hintergrund]");
    first();
    QCOMPARE(window->windowTitle(), "Farbwert: 336699 [Hintergrund]");
  }

  void aGivenStartingColourTakesThePlaceOfTheStartUpPaste_data() {
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("title");
    QTest::newRow("hex") << false << "ff8000"
                         << "Farbwert: FF8000 [Hintergrund]";
    // 33023 is 0x0080FF, the bytes of FF8000 in reverse order: 255 + 128 * 256.
    QTest::newRow("decimal") << true << "33023"
                             << "Farbwert: 33023 [Hintergrund]";
    QTest::newRow("decimal display, clipboard's colour") << true << ""
                                                         << "Farbwert: 0 [Hintergrund]";
  }
  void aGivenStartingColourTakesThePlaceOfTheStartUpPaste() {
    QFETCH(bool, decimal);
    QFETCH(QString, colour);
    QFETCH(QString, title);
    window.reset();
    clipboard = {};
    clipboard.deferred = true;
    clipboard.content = "0A00AB";
    window =
        std::make_unique<frmTintar>(clipboard, frmTintar::Start{decimal, colour.toStdString()});
    // A read is under way only if no colour was given. It is left unanswered, so the last row
    // still shows 0 and not the clipboard's colour.
    QCOMPARE(bool(clipboard.pending), colour.isEmpty());
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(entry("mnu_Mode_Dec")->isChecked(), decimal);
  }
};

QTEST_MAIN(WindowPaste)
#include "tst_window_paste.moc"
