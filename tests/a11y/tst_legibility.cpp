// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "fakes.h"
#include "window/frmTintar.h"

namespace {

// WCAG 2.2's contrast ratio, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto linear = [](double c) {
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// For a user with large text or a dark theme: what the window shows, in screenshots.
class Legibility : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  QPalette platformPalette;  // the platform theme's, before the test sets any

  template <typename T = QWidget>
  static T* find(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget) {
      qFatal("no control %s", qPrintable(name));
    }
    return widget;
  }

  // qt6ct's colour schemes list the colours of QPalette's roles in their order.
  static QPalette Qt6ctPalette(const QString& file) {
    QSettings scheme(file, QSettings::IniFormat);
    const QStringList colours =
        scheme.value(QStringLiteral("ColorScheme/active_colors")).toStringList();
    QPalette palette;
    for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role) {
      palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(colours[role].trimmed()));
    }
    return palette;
  }

  static QPalette Palette(QColor window, QColor text, QColor highlight) {
    QPalette palette(text, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
  }

 private slots:
  void initTestCase() {
    platformPalette = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }

  void cleanup() {
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(QFont());
  }

  // The frame of the focused slider and of the focused summary line against the window
  // around it, on the window's own pixels.
  void theFocusFrameStandsOutInEveryPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Fusion's default") << QApplication::style()->standardPalette();
    const QString darker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
    QVERIFY2(QFile::exists(darker), "qt6ct is not installed");
    QTest::newRow("qt6ct's darker") << Qt6ctPalette(darker);
    // What the GTK platform theme takes from Adwaita-dark: its window, text and selection.
    QTest::newRow("Adwaita-dark") << Palette(QColor(0x353535), QColor(0xeeeeec), QColor(0x15539e));
    QTest::newRow("high contrast") << Palette(Qt::black, Qt::white, QColor(0x1c71d8));
    QTest::newRow("high contrast, light") << Palette(Qt::white, Qt::black, QColor(0xffff00));
    // Run on a display with a platform theme (GTK's with Adwaita-dark): the palette it gives.
    if (qEnvironmentVariableIsSet("TINTAR_DARK_PLATFORM_THEME")) {
      QVERIFY2(platformPalette.color(QPalette::Window).lightness() < 96,
               qPrintable(QStringLiteral("the platform theme's window is %1, not dark")
                              .arg(platformPalette.color(QPalette::Window).name())));
      QTest::newRow("the platform theme's") << platformPalette;
    }
  }
  void theFocusFrameStandsOutInEveryPalette() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    frmTintar window(clipboard);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The frame's left edge, its middle row; the window two pixels to its left.
    const auto check = [&](QWidget* control, int frameX) {
      control->setFocus();
      QTRY_VERIFY(control->hasFocus());
      const QImage shot = window.grab().toImage();
      const int y = control->height() / 2;
      const QColor frame = shot.pixelColor(control->mapTo(&window, QPoint(frameX, y)));
      const QColor around = shot.pixelColor(control->mapTo(&window, QPoint(-2, y)));
      const double ratio = ContrastRatio(frame, around);
      QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1: frame %2 on %3, %4:1")
                                            .arg(control->objectName(), frame.name(), around.name())
                                            .arg(ratio, 0, 'f', 2)));
    };
    check(find(window, QStringLiteral("HScroll1_1")), 0);
    // Inside the summary line's box.
    check(find(window, QStringLiteral("Label3")), 2);
  }

  // Every label's longest text fits its box, and the window keeps the one size it computed.
  void aLargerFontClipsNoText_data() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("the layout's own 9 pt") << 9.0;
    QTest::newRow("14 pt") << 14.0;
    QTest::newRow("18 pt") << 18.0;
    QTest::newRow("24 pt") << 24.0;
  }
  void aLargerFontClipsNoText() {
    QFETCH(qreal, points);
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    QApplication::setFont(font);
    clipboard = {};
    clipboard.content = "16777215";
    frmTintar window(clipboard);
    find<QAction>(window, QStringLiteral("mnu_Mode_Dec"))->trigger();
    find<QAction>(window, QStringLiteral("mnu_Edit_Paste"))->trigger();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(find<QLabel>(window, QStringLiteral("Label3"))->text(),
             QStringLiteral("RGB(255, 255, 255) = 16777215 (Long)"));

    QWidget* client = window.centralWidget();
    for (QLabel* label : client->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) {
        continue;
      }
      const QFontMetrics metrics(label->font());
      const QRect box = label->contentsRect();
      // QLabel's own indent inside a frame: half an x on each side.
      const int indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
      const QSize text(metrics.horizontalAdvance(label->text()) + 2 * indent, metrics.height());
      QVERIFY2(text.width() <= box.width() && text.height() <= box.height(),
               qPrintable(QStringLiteral("%1 '%2' needs %3x%4, has %5x%6")
                              .arg(label->objectName(), label->text())
                              .arg(text.width())
                              .arg(text.height())
                              .arg(box.width())
                              .arg(box.height())));
      QVERIFY2(client->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.size(), window.minimumSize());
    QVERIFY(client->width() >= 417);
  }
};

QTEST_MAIN(Legibility)
#include "tst_legibility.moc"
