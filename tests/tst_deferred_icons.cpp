// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's overflow icon, put off until it is drawn: never loaded for a window whose
// menus fit, drawn as the style draws it where they do not, and the application's own
// style kept underneath.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include "platform/qt/deferred_icons.h"

namespace {

// Fusion, counting how often the overflow icon is asked for.
class Counting : public QProxyStyle {
 public:
  Counting() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton) {
      ++asked;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  mutable int asked = 0;
};

struct Window {
  QMainWindow window;
  Window() {
    window.menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    window.menuBar()->addMenu(QStringLiteral("&Modus"));
  }
  QToolButton* overflow() { return window.menuBar()->findChild<QToolButton*>(); }
  // Too narrow for its menus, so the overflow button shows.
  QImage narrow() {
    window.resize(60, 80);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
      return {};
    }
    return window.grab().toImage();
  }
};

}  // namespace

class DeferredIcons : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    qApp->setStyleSheet(QString());
    QApplication::setStyle(QStringLiteral("Fusion"));
  }

  void theOverflowIconIsLoadedOnlyWhenDrawn() {
    auto* counting = new Counting;
    QApplication::setStyle(new platform::qt::DeferredIconStyle(counting));
    QImage deferred;
    {
      Window fits;
      fits.window.resize(400, 80);
      fits.window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&fits.window));
      fits.window.grab();
      QCOMPARE(counting->asked, 0);
      Window narrow;
      deferred = narrow.narrow();
      QVERIFY(narrow.overflow() && narrow.overflow()->isVisible());
      QCOMPARE(counting->asked, 1);
    }
    // The same window under the style as it is: the icon loaded as the bar is made.
    auto* plain = new Counting;
    QApplication::setStyle(plain);
    Window narrow;
    QCOMPARE(plain->asked, 1);
    const QImage wanted = narrow.narrow();
    QVERIFY(!wanted.isNull());
    QCOMPARE(deferred.size(), wanted.size());
    QVERIFY2(deferred == wanted, "the overflow button is drawn otherwise");
  }

  void theApplicationsStyleIsKeptUnderneath() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const QPointer<QStyle> chosen = QApplication::style();
    const QPalette palette = QApplication::palette();
    platform::qt::DeferStyleIcons();
    QVERIFY2(chosen, "the style the application had was deleted");
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(proxy);
    QCOMPARE(proxy->baseStyle(), chosen.data());
    QCOMPARE(QApplication::palette(), palette);
  }

  // A style sheet's style is Qt's to wrap and replace; a proxy over it would be left
  // holding a style Qt deletes.
  void aStyleSheetsStyleIsLeftAsItIs() {
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #0B80FF; }"));
    QStyle* const before = QApplication::style();
    platform::qt::DeferStyleIcons();
    QCOMPARE(QApplication::style(), before);
  }
};

QTEST_MAIN(DeferredIcons)
#include "tst_deferred_icons.moc"
