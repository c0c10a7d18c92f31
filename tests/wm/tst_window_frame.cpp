// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells the window manager and the desktop about itself, and how its
// sliders look and behave in every style Qt brings.

#include <QContextMenuEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include "fakes.h"
#include "resources/icon.h"
#include "resources/icon_image.h"
#include "window/frmTintar.h"

class WindowFrame : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  std::unique_ptr<frmTintar> window;
  QString style;

  QScrollBar* slider(int i) {
    return window->findChild<QScrollBar*>(QStringLiteral("HScroll1_%1").arg(i));
  }

  void open() {
    window = std::make_unique<frmTintar>(clipboard);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  static void styles() {
    QTest::addColumn<QString>("style");
    for (const QString& name : QStyleFactory::keys()) {
      QTest::newRow(qPrintable(name)) << name;
    }
  }
  void useStyle() {
    QFETCH(QString, style);
    QApplication::setStyle(style);
  }

 private slots:
  void initTestCase() { style = QApplication::style()->name(); }
  void cleanup() {
    window.reset();
    QApplication::setStyle(style);
  }

  void sizeHintsPinTheWholeWindow_data() { styles(); }
  void sizeHintsPinTheWholeWindow() {
    useStyle();
    open();
    const QSize outer(417, 214 + window->menuBar()->height());
    QCOMPARE(window->size(), outer);
    QCOMPARE(window->minimumSize(), outer);
    QCOMPARE(window->maximumSize(), outer);
    QCOMPARE(window->windowHandle()->minimumSize(), outer);
    QCOMPARE(window->windowHandle()->maximumSize(), outer);
    QCOMPARE(window->centralWidget()->size(), QSize(417, 214));
  }

  void focusedSliderLooksDifferent_data() { styles(); }
  void focusedSliderLooksDifferent() {
    useStyle();
    open();
    QTRY_VERIFY(slider(0)->hasFocus());
    const QImage focused = slider(0)->grab().toImage();
    const QImage unfocused = slider(1)->grab().toImage();
    slider(1)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(slider(1)->hasFocus());
    QVERIFY(slider(1)->grab().toImage() != unfocused);
    QVERIFY(slider(0)->grab().toImage() != focused);
    // The same bar at the same position, with and without the focus.
    QCOMPARE(slider(0)->grab().toImage(), unfocused);
  }

  void slidersOpenNoContextMenu() {
    open();
    for (int i = 0; i < 3; ++i) {
      QScrollBar* bar = slider(i);
      // Qt's own menu would run a loop of its own; look for it from inside that loop.
      bool looked = false;
      QStringList opened;
      QTimer::singleShot(0, this, [&] {
        looked = true;
        if (QWidget* popup = QApplication::activePopupWidget()) {
          for (QAction* action : popup->actions()) {
            opened << action->text();
          }
          popup->close();
        }
      });
      QContextMenuEvent event(QContextMenuEvent::Mouse, bar->rect().center(),
                              bar->mapToGlobal(bar->rect().center()));
      QApplication::sendEvent(bar, &event);
      QTRY_VERIFY(looked);
      QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QStringLiteral(", "))));
    }
  }

  void windowIconComesInTheDesktopsSizes() {
    open();
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    QCOMPARE(sizes.size(), 5);
    for (int pixels : {16, 22, 32, 48, 64}) {
      QVERIFY2(sizes.contains(QSize(pixels, pixels)), qPrintable(QString::number(pixels)));
    }
    QCOMPARE(
        window->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
        tintar::MakeIcon());
  }

  // Every size keeps all ten stripes, left to right, as flat bands of whole pixels, with the
  // transparent columns at the right as wide as the 32 px image's two, scaled.
  void iconStripesAtEverySize_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("transparent");
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("22") << 22 << 1;
    QTest::newRow("32") << 32 << 2;
    QTest::newRow("48") << 48 << 3;
    QTest::newRow("64") << 64 << 4;
  }
  void iconStripesAtEverySize() {
    QFETCH(int, pixels);
    QFETCH(int, transparent);
    const QImage icon = tintar::MakeIconSized(pixels);
    QCOMPARE(icon.size(), QSize(pixels, pixels));
    std::size_t stripe = 0;
    for (int x = 0; x < pixels; ++x) {
      const QRgb top = icon.pixel(x, 0);
      for (int y = 1; y < pixels; ++y) {
        QCOMPARE(icon.pixel(x, y), top);
      }
      if (x >= pixels - transparent) {
        QCOMPARE(qAlpha(top), 0);
        continue;
      }
      if (top != (0xFF000000u | tintar::icon::kStripes[stripe])) {
        ++stripe;  // only ever to the next one: no stripe is left out
        QVERIFY(stripe < tintar::icon::kStripes.size());
        QCOMPARE(top, 0xFF000000u | tintar::icon::kStripes[stripe]);
      }
    }
    QCOMPARE(stripe, tintar::icon::kStripes.size() - 1);
  }

  void iconAt32IsTheDescribedOne() {
    const QImage icon = tintar::MakeIconSized(32);
    for (int x = 0; x < 32; ++x) {
      const QRgb expected = x >= 30 ? 0 : 0xFF000000u | tintar::icon::kStripes[x / 3];
      for (int y = 0; y < 32; ++y) {
        QCOMPARE(icon.pixel(x, y), expected);
      }
    }
  }
};

QTEST_MAIN(WindowFrame)
#include "tst_window_frame.moc"
