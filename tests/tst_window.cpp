// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QtTest>

#include "fakes.h"
#include "resources/icon_image.h"
#include "window/frmTintar.h"

namespace {

// Drives a real frmTintar through its widgets and checks layout, menus, keyboard, mouse, clipboard
// and icon. Tests that need the window call open() first, which fills the fake clipboard and then
// shows a fresh window. They act on controls looked up by object name, then compare what the
// labels, title, palettes and clipboard hold. Expected positions are written in twips and divided
// by 15 to give pixels, so a left edge of 1230 becomes 82. The icon tests at the end need no
// window.
QRect Twips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. The helpers above the slots are ordinary members, so they are not run.
class Window : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  // Declared after the clipboard it is built with, so it is destroyed first.
  std::unique_ptr<frmTintar> window;

  // Searches all descendants of the window for an object with this name that is also a T. A
  // missing control or one of another type aborts the run, so callers can use the result without a
  // null check.
  template <typename T = QWidget>
  T* find(const QString& name) {
    auto* widget = window->findChild<T*>(name);
    if (!widget) {
      qFatal("no control %s", qPrintable(name));
    }
    return widget;
  }
  QScrollBar* slider(int i) { return find<QScrollBar>(QStringLiteral("HScroll1_%1").arg(i)); }
  QString text(const QString& name) { return find<QLabel>(name)->text(); }
  QAction* entry(const char* name) { return find<QAction>(QLatin1String(name)); }
  // Reads the colour from the palette rather than from painted pixels, so the result does not
  // depend on rendering or on the text drawn over it.
  QColor swatch() { return find<QLabel>("Label4")->palette().color(QPalette::Window); }
  QColor sample() { return find<QLabel>("Label5")->palette().color(QPalette::WindowText); }

  // The clipboard is emptied and filled before the window is built, because the window takes its
  // starting colour from it. With the default empty text the window starts at black.
  void open(const std::string& clipboardText = {}) {
    clipboard = {};
    clipboard.content = clipboardText;
    window = std::make_unique<frmTintar>(clipboard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

 private slots:
  // Runs after every test and every data row, so no window outlives the row that opened it. For
  // tests that never call open() the pointer is already null and the reset does nothing.
  void cleanup() { window.reset(); }

  void controlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("red slider") << "HScroll1_0" << Twips(1230, 240, 3675, 285) << "";
    QTest::newRow("green slider") << "HScroll1_1" << Twips(1230, 720, 3675, 285) << "";
    QTest::newRow("blue slider") << "HScroll1_2" << Twips(1230, 1200, 3675, 285) << "";
    QTest::newRow("red name") << "Label1_0" << Twips(330, 240, 825, 255) << "Rot";
    QTest::newRow("green name") << "Label1_1" << Twips(330, 720, 825, 255) << "Grün";
    QTest::newRow("blue name") << "Label1_2" << Twips(330, 1200, 825, 255) << "Blau";
    QTest::newRow("red value") << "Label2_0" << Twips(5160, 240, 825, 255) << "00";
    QTest::newRow("green value") << "Label2_1" << Twips(5160, 720, 825, 255) << "00";
    QTest::newRow("blue value") << "Label2_2" << Twips(5160, 1200, 825, 255) << "00";
    QTest::newRow("summary") << "Label3" << Twips(30, 1710, 6195, 285)
                             << "RGB(0, 0, 0) = 000000 (Hex)";
    QTest::newRow("swatch") << "Label4" << Twips(30, 2070, 6195, 1125) << "";
    QTest::newRow("sample") << "Label5" << Twips(210, 2340, 5775, 585)
                            << "Dies ist ein Beispieltext";
  }
  void controlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    open();
    QWidget* control = find(name);
    QTEST(control->geometry(), "place");
    // The cast gives null for the sliders, so their empty caption is never compared.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QTEST(label->text(), "caption");
      // Only the summary line, whose copy the keyboard reaches too.
      QCOMPARE(label->focusPolicy(), name == "Label3" ? Qt::TabFocus : Qt::NoFocus);
    }
    // geometry() is relative to the parent, so the places above hold only while the central widget
    // is the direct parent.
    QCOMPARE(control->parentWidget(), window->centralWidget());
  }

  void windowAtCreation() {
    open();
    QCOMPARE(window->windowTitle(), "Farbwert: 000000 [Hintergrund]");
    // The swatch ends at x 415 and y 213, which leaves two pixels to its right and one below.
    QCOMPARE(window->centralWidget()->size(), QSize(417, 214));
    // geometry() leaves out the window frame, so this is the corner of the client area: 300, 298.
    QCOMPARE(window->geometry().topLeft(), QPoint(4500 / 15, 4470 / 15));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window->windowIcon().pixmap(32, 32).toImage().pixel(0, 0), qRgb(255, 0, 0));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(slider(i)->minimum(), 0);
      QCOMPARE(slider(i)->maximum(), 255);
      QCOMPARE(slider(i)->value(), 0);
      QCOMPARE(slider(i)->pageStep(), 8);
      QCOMPARE(slider(i)->singleStep(), 1);
      // With tracking off, a drag changes the value only on release;
      // aDragReachesTheDisplayOnRelease relies on this.
      QVERIFY(!slider(i)->hasTracking());
    }
    QCOMPARE(slider(0)->accessibleName(), "Rot");
    QCOMPARE(slider(1)->accessibleName(), "Grün");
    QCOMPARE(slider(2)->accessibleName(), "Blau");
    // Red text on the black swatch, the sample's own background never painted.
    QCOMPARE(swatch(), QColor(Qt::black));
    QVERIFY(find<QLabel>("Label4")->autoFillBackground());
    QCOMPARE(sample(), QColor(Qt::red));
    QVERIFY(!find<QLabel>("Label5")->autoFillBackground());
    QCOMPARE(find<QLabel>("Label5")->font().pointSize(), 24);
    // Front to back: sliders, sample, summary, values, swatch, names.
    const QObjectList stack = window->centralWidget()->children();
    // Among sibling widgets a later child lies in front of an earlier one, so a higher index means
    // nearer the front.
    QVERIFY(stack.indexOf(find("Label5")) > stack.indexOf(find("Label4")));
    QVERIFY(stack.indexOf(find("HScroll1_2")) > stack.indexOf(find("Label5")));
    QVERIFY(stack.indexOf(find("Label4")) > stack.indexOf(find("Label1_2")));
  }

  void menuBar() {
    open();
    const QList<QAction*> menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), "&Bearbeiten");
    QCOMPARE(menus[1]->text(), "&Modus");
    // Flattens a menu into one string per entry, so a single comparison covers order, object
    // names, captions, check marks and separators. A checked entry reads "mnu_Mode_Hex
    // &Hexadezimal [x]"; one that cannot be checked has no brackets. An entry with a key shortcut
    // would gain the word "shortcut", and since no expected string has it, adding a shortcut fails
    // the test.
    auto describe = [](QMenu* menu) {
      QStringList out;
      for (QAction* a : menu->actions()) {
        out << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->objectName() + " " + a->text() +
                          (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : QString()) +
                          (a->shortcut().isEmpty() ? QString() : " shortcut"));
      }
      return out;
    };
    QCOMPARE(describe(menus[0]->menu()),
             (QStringList{"mnu_Edit_ForeColor &Vordergrundfarbe [ ]", "-",
                          "mnu_Edit_Paste &Einfügen", "mnu_Edit_Copy &Kopieren"}));
    QCOMPARE(describe(menus[1]->menu()),
             (QStringList{"mnu_Mode_Dec &Dezimal [ ]", "mnu_Mode_Hex &Hexadezimal [x]", "-",
                          "mnu_Mode_HTML &HTML-Standard [ ]"}));
  }

  void focusStartsOnRedAndTabsThroughTheSlidersThenTheSummaryLine() {
    open();
    // Focus arrives through the event loop once the window is active, so the first check retries.
    // The later ones need no wait, because keyClick delivers the key before it returns.
    QTRY_COMPARE(QApplication::focusWidget(), slider(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slider(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slider(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find("Label3"));
    // Tab on the summary line wraps round to the first slider, so nothing else in the window takes
    // Tab focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slider(0));
  }

  void keysMoveTheFocusedSlider_data() {
    QTest::addColumn<bool>("snapping");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("value");
    QTest::newRow("right") << false << QList<int>{Qt::Key_Right} << 1 << "01";
    // Two pages of 8 reach 16, shown as hex 10.
    QTest::newRow("page down twice")
        << false << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 16 << "10";
    QTest::newRow("page up back") << false << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << 0
                                  << "00";
    QTest::newRow("right then left")
        << false << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 1 << "01";
    QTest::newRow("left stops at 0") << false << QList<int>{Qt::Key_Left} << 0 << "00";
    QTest::newRow("end") << false << QList<int>{Qt::Key_End} << 255 << "FF";
    QTest::newRow("home after end") << false << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << "00";
    // Up and Down step as on a vertical scroll bar: Up towards 0.
    QTest::newRow("down") << false << QList<int>{Qt::Key_Down} << 1 << "01";
    QTest::newRow("down down up") << false << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                  << 1 << "01";
    QTest::newRow("up stops at 0") << false << QList<int>{Qt::Key_Up} << 0 << "00";
    QTest::newRow("down stops at 255")
        << false << QList<int>{Qt::Key_End, Qt::Key_Down} << 255 << "FF";
    // With snapping on, one step covers 51 values, hex 33. In the next row two pages reach 102,
    // hex 66.
    QTest::newRow("snapped right") << true << QList<int>{Qt::Key_Right} << 51 << "33";
    QTest::newRow("snapped page down twice")
        << true << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 102 << "66";
  }
  void keysMoveTheFocusedSlider() {
    QFETCH(bool, snapping);
    QFETCH(QList<int>, keys);
    open();
    if (snapping) {
      // Snapping has to be on before the keys are sent, since it changes how far each one moves
      // the slider.
      entry("mnu_Mode_HTML")->trigger();
    }
    for (int key : keys) {
      // Keys go straight to the red slider, so the rows do not depend on where the focus is.
      QTest::keyClick(slider(0), Qt::Key(key));
    }
    QTEST(slider(0)->value(), "position");
    QTEST(text("Label2_0"), "value");
    // Green and blue stay at 0, so the title is the red value followed by four zeros.
    QCOMPARE(window->windowTitle(), "Farbwert: " + text("Label2_0") + "0000 [Hintergrund]");
  }

  void aDragReachesTheDisplayOnRelease() {
    open();
    // Marking the slider as held and then moving its position imitates a drag. With tracking off
    // the value stays at 0 until the slider is let go; only then does 128 reach the title as hex
    // 80.
    slider(1)->setSliderDown(true);
    slider(1)->setSliderPosition(128);
    QCOMPARE(window->windowTitle(), "Farbwert: 000000 [Hintergrund]");
    slider(1)->setSliderDown(false);
    QCOMPARE(window->windowTitle(), "Farbwert: 008000 [Hintergrund]");
  }

  void workedResultsInTheRealWindow() {
    open();
    slider(0)->setValue(255);
    slider(1)->setValue(128);
    QCOMPARE(window->windowTitle(), "Farbwert: FF8000 [Hintergrund]");
    QCOMPARE(text("Label3"), "RGB(255, 128, 0) = FF8000 (Hex)");
    QCOMPARE(swatch(), QColor(255, 128, 0));

    entry("mnu_Mode_Dec")->trigger();
    // The decimal form keeps red in the lowest byte: 255 + 128 * 256 + 0 * 65536 = 33023. The hex
    // form puts red first, so the two are not the same number in different bases.
    QCOMPARE(window->windowTitle(), "Farbwert: 33023 [Hintergrund]");
    QCOMPARE(text("Label2_1"), "128");
    QCOMPARE(text("Label3"), "RGB(255, 128, 0) = 33023 (Long)");
    QVERIFY(entry("mnu_Mode_Dec")->isChecked() && !entry("mnu_Mode_Hex")->isChecked());

    entry("mnu_Mode_Hex")->trigger();
    entry("mnu_Mode_Hex")->trigger();  // choosing it again keeps it chosen
    QVERIFY(!entry("mnu_Mode_Dec")->isChecked() && entry("mnu_Mode_Hex")->isChecked());
    QCOMPARE(text("Label2_1"), "80");
  }

  void targetAndSnappingToggle() {
    open();
    slider(2)->setValue(171);
    // Switching the target to the foreground leaves the sliders where they are and gives the
    // sample text their colour, so its initial red becomes (0, 0, 171).
    entry("mnu_Edit_ForeColor")->trigger();
    QVERIFY(entry("mnu_Edit_ForeColor")->isChecked());
    QCOMPARE(window->windowTitle(), "Farbwert: 0000AB [Vordergrund]");
    QCOMPARE(sample(), QColor(0, 0, 171));
    slider(0)->setValue(10);
    QCOMPARE(sample(), QColor(10, 0, 171));
    // The swatch keeps the colour it had when the target was switched; moving red to 10 changed
    // only the sample.
    QCOMPARE(swatch(), QColor(0, 0, 171));

    entry("mnu_Mode_HTML")->trigger();
    QVERIFY(entry("mnu_Mode_HTML")->isChecked());
    // Snapping moves each slider to the nearest multiple of 51. 10 is closer to 0 than to 51, and
    // 171 is 18 above 153 but 33 below 204.
    QCOMPARE(slider(0)->value(), 0);
    QCOMPARE(slider(2)->value(), 153);
    QCOMPARE(slider(0)->singleStep(), 51);
    entry("mnu_Mode_HTML")->trigger();
    QVERIFY(!entry("mnu_Mode_HTML")->isChecked());
    // Turning snapping off restores the step sizes but not the old value: blue stays at 153 and
    // does not go back to 171.
    QCOMPARE(slider(2)->value(), 153);
    QCOMPARE(slider(0)->singleStep(), 1);
    QCOMPARE(slider(0)->pageStep(), 8);
  }

  void startUpPasteAndTheEditMenu() {
    // Lower-case digits are accepted at start-up and shown in upper case.
    open("ff8000");
    QCOMPARE(window->windowTitle(), "Farbwert: FF8000 [Hintergrund]");
    QCOMPARE(slider(1)->value(), 128);

    slider(2)->setValue(255);
    entry("mnu_Edit_Copy")->trigger();
    // The menu copies just the six digits, while a click on the summary line, further down, copies
    // its whole text.
    QCOMPARE(QString::fromStdString(clipboard.content), "FF80FF");

    // The test changes the fake directly, as another program would change the clipboard, and the
    // window sees it only when Paste is triggered.
    clipboard.content = "0A00AB";
    entry("mnu_Edit_Paste")->trigger();
    QCOMPARE(window->windowTitle(), "Farbwert: 0A00AB [Hintergrund]");

    QTest::mouseClick(find("Label3"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(clipboard.content), "RGB(10, 0, 171) = 0A00AB (Hex)");
  }

  void onlyAClickReleasedOnTheSummaryLineCopies_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedInside");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("left, released inside")
        << Qt::LeftButton << true << "RGB(10, 0, 0) = 0A0000 (Hex)";
    // "leer" is the text the test puts on the clipboard beforehand, so finding it again shows that
    // nothing was copied.
    QTest::newRow("left, released outside") << Qt::LeftButton << false << "leer";
    QTest::newRow("right, released inside") << Qt::RightButton << true << "leer";
  }
  void onlyAClickReleasedOnTheSummaryLineCopies() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedInside);
    open();
    slider(0)->setValue(10);
    clipboard.content = "leer";
    QWidget* line = find("Label3");
    QTest::mousePress(line, button, {}, QPoint(5, 5));
    // Both events go to the label itself. A release 20 pixels below its bottom edge therefore
    // still reaches it, but with a position outside its area, as when the user drags off before
    // letting go.
    QTest::mouseRelease(line, button, {},
                        releasedInside ? QPoint(6, 5) : QPoint(5, line->height() + 20));
    QTEST(QString::fromStdString(clipboard.content), "clipboard");
  }

  void sizeReturnsAfterAResize() {
    open();
    const QSize pinned = window->size();
    window->resize(pinned + QSize(120, 80));
    // The size may be put back only after further events have run, so the check retries instead of
    // comparing at once.
    QTRY_COMPARE(window->size(), pinned);
    QCOMPARE(window->centralWidget()->size(), QSize(417, 214));
  }

  void minimizingAndRestoringKeepsAllState() {
    open("FF8000");
    entry("mnu_Mode_Dec")->trigger();
    entry("mnu_Mode_HTML")->trigger();
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    window->showNormal();
    QTRY_VERIFY(!window->isMinimized());
    // Snapping turns green 128 into 153, which is 25 away where 102 is 26 away. The decimal value
    // is then 255 + 153 * 256 = 39423.
    QCOMPARE(window->windowTitle(), "Farbwert: 39423 [Hintergrund]");
    QCOMPARE(slider(1)->value(), 153);
    QVERIFY(entry("mnu_Mode_HTML")->isChecked() && entry("mnu_Mode_Dec")->isChecked());
    QCOMPARE(window->centralWidget()->size(), QSize(417, 214));
  }

  void iconIsStriped() {
    const QImage icon = tintar::MakeIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    // Colours from left to right, without alpha; the comparison below adds full opacity.
    const QRgb stripes[] = {0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x008000,
                            0x0000FF, 0x000080, 0x000000, 0xFFFFFF, 0xFFFF00};
    for (int x = 0; x < 32; ++x) {
      for (int y = 0; y < 32; ++y) {
        const QRgb pixel = icon.pixel(x, y);
        // Ten stripes of three columns fill columns 0 to 29, and the last two columns are fully
        // transparent. Column 29 gives 29 / 3 = 9, the last entry, so this test also keeps the
        // index inside the array.
        if (x >= 30) {
          QCOMPARE(qAlpha(pixel), 0);
        } else {
          QCOMPARE(pixel, 0xFF000000 | stripes[x / 3]);
        }
      }
    }
    // At scale 4, column 29 covers columns 116 to 119. Column 119 is the last of these and must
    // still have the last stripe's colour.
    QCOMPARE(tintar::MakeIcon(4).pixel(4 * 29 + 3, 0), 0xFF000000 | stripes[9]);
  }

  // The window's icon is drawn when the program is built; it must be what the drawing code
  // makes today, in every size a desktop asks for.
  void windowIconIsTheDrawnIcon() {
    const QIcon icon = tintar::MakeWindowIcon();
    // The loop below checks only the listed sizes, so the count is compared first to catch an
    // extra one in the icon.
    QCOMPARE(icon.availableSizes().size(),
             static_cast<qsizetype>(std::size(tintar::kWindowIconSizes)));
    for (int pixels : tintar::kWindowIconSizes) {
      // A pixmap may hold its pixels in another format, so the image is converted before it is
      // compared with the drawn one.
      const QImage shown =
          icon.pixmap(QSize(pixels, pixels)).toImage().convertToFormat(QImage::Format_ARGB32);
      // An icon can return a smaller pixmap than requested, so the size is checked separately from
      // the pixels.
      QCOMPARE(shown.size(), QSize(pixels, pixels));
      QVERIFY2(shown == tintar::MakeIconSized(pixels), qPrintable(QString::number(pixels)));
    }
  }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(Window)
#include "tst_window.moc"
