// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QtTest>

#include "fakes.h"
#include "window/frmTintar.h"

namespace {

// Pixels of the highlight colour in a widget's picture.
int HighlightPixels(QWidget* widget) {
  // The widget draws this picture itself, so a window lying over it on the screen cannot change
  // the count. Only pixels of exactly this colour count; one blended with its neighbours does not.
  const QImage image = widget->grab().toImage();
  const QRgb highlight = widget->palette().color(QPalette::Highlight).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      count += image.pixel(x, y) == highlight;
    }
  }
  return count;
}

}  // namespace

// The menu bar's own keyboard mode, from the keyboard alone: marked while it lasts, and
// every way out of it hands the keys and the focus frame back to the slider that had them.
class MenuBarMode : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;

  // Clicks the keys one after another, split at single spaces: "Alt+B Escape" is Alt with B, then
  // Escape. Only the first combination of each word's key sequence is sent.
  static void press(QWidget* window, const QString& keys) {
    for (const QString& key : keys.split(u' ')) {
      const QKeySequence sequence(key);
      const QKeyCombination combination = sequence[0];
      // Chosen anew for each key, since the one before may have opened or closed a menu. An open
      // popup comes first, even while another widget has the focus; then the focus widget; the
      // window only if there is neither.
      QWidget* target =
          QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window->window();
      if (QApplication::focusWidget() && !QApplication::activePopupWidget()) {
        target = QApplication::focusWidget();
      }
      QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
  }

 private slots:
  // `enter` has to end with the bar active and no menu open. `leave` is a list of keys as well,
  // except for the word "click", which the test turns into a mouse click.
  void everyWayOutGivesTheKeysBack_data() {
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("title");
    const QString shown = QStringLiteral("Farbwert: 0A80FF [Hintergrund]");
    QTest::newRow("Alt alone, then Escape") << "Alt"
                                            << "Escape" << shown;
    QTest::newRow("Alt alone, then Alt") << "Alt"
                                         << "Alt" << shown;
    QTest::newRow("Escape out of a menu, then a click") << "Alt+B Escape"
                                                        << "click" << shown;
    // D switches to decimal, where red is the lowest byte: 10 + 128 * 256 + 255 * 65536 =
    // 16744458.
    QTest::newRow("Escape out of a menu, then a command") << "Alt+B Escape"
                                                          << "Alt+M D"
                                                          << "Farbwert: 16744458 [Hintergrund]";
    QTest::newRow("Alt alone, then a command by its access keys")
        << "Alt"
        << "M D"
        << "Farbwert: 16744458 [Hintergrund]";
  }
  void everyWayOutGivesTheKeysBack() {
    QFETCH(QString, enter);
    QFETCH(QString, leave);
    clipboard.content = "0A80FF";
    frmTintar window(clipboard);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* red = window.findChild<QScrollBar*>(QStringLiteral("HScroll1_0"));
    QMenuBar* bar = window.menuBar();
    QTRY_COMPARE(QApplication::focusWidget(), red);
    // Both counts are taken while the slider has the focus and the bar is idle, before any key.
    // They are what the two pictures must come back to after `leave`.
    const int framed = HighlightPixels(red);
    const int unmarked = HighlightPixels(bar);

    press(&window, enter);
    QTRY_COMPARE(QApplication::focusWidget(), bar);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY2(HighlightPixels(bar) > unmarked, "the active title is not marked");
    QCOMPARE(HighlightPixels(red), 0);

    if (leave == QLatin1String("click")) {
      QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Label5")), Qt::LeftButton);
    } else {
      press(&window, leave);
    }
    QTRY_COMPARE(QApplication::focusWidget(), red);
    QVERIFY(!QApplication::activePopupWidget());
    QTEST(window.windowTitle(), "title");
    QCOMPARE(HighlightPixels(red), framed);
    QCOMPARE(HighlightPixels(bar), unmarked);
    // The keys are the slider's again.
    press(&window, QStringLiteral("Right"));
    // Red began at 0A, which is 10, so one step makes 11. Had the bar kept the key, it would still
    // be 10.
    QCOMPARE(red->value(), 11);
  }

  void f10OpensTheFirstMenuWithItsFirstEntry() {
    clipboard.content = "0A80FF";
    frmTintar window(clipboard);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* red = window.findChild<QScrollBar*>(QStringLiteral("HScroll1_0"));
    QTRY_COMPARE(QApplication::focusWidget(), red);

    press(&window, QStringLiteral("F10"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnu_Edit"));
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("mnu_Edit_ForeColor"));
    press(&window, QStringLiteral("Down"));
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("mnu_Edit_Paste"));
    // Down moved the entry in the menu and did not reach the slider, which still has its 10 from
    // 0A.
    QCOMPARE(red->value(), 10);
    // Back to the first entry, then runs it: the title's suffix changes to the foreground's, and
    // the focus has to return to the slider.
    press(&window, QStringLiteral("Up Return"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Farbwert: 0A80FF [Vordergrund]"));
    QTRY_COMPARE(QApplication::focusWidget(), red);
  }
};

QTEST_MAIN(MenuBarMode)
#include "tst_menu_bar.moc"
