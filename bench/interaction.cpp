// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one user action costs in the real window (offscreen), and how many times the
// refresh runs for it. Run: QT_QPA_PLATFORM=offscreen build/bench/interaction
// A refresh runs once per change notification of a slider plus once per direct call, so
// the counts come from the sliders' notifications.

#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "clipboard/exchange.h"
#include "fakes.h"
#include "model/refresh.h"
#include "window/frmTintar.h"

class Interaction : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  std::unique_ptr<frmTintar> window;

  QScrollBar* slider(int i) {
    return window->findChild<QScrollBar*>(QStringLiteral("HScroll1_%1").arg(i));
  }
  // Refresh runs for one action: the sliders' change notifications plus `direct` calls.
  int refreshes(const std::function<void()>& action, int direct) {
    QSignalSpy r(slider(0), &QScrollBar::valueChanged);
    QSignalSpy g(slider(1), &QScrollBar::valueChanged);
    QSignalSpy b(slider(2), &QScrollBar::valueChanged);
    action();
    return static_cast<int>(r.count() + g.count() + b.count()) + direct;
  }
  tintar::Form& form() { return window->form(); }
  void report(const char* what, int count) { qInfo("%s: RefreshColor runs %d times", what, count); }

 private slots:
  void init() {
    clipboard = {};
    window = std::make_unique<frmTintar>(clipboard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanup() { window.reset(); }

  void refreshCounts() {
    report("one refresh", refreshes([&] { tintar::RefreshColor(form()); }, 1));
    report("one Right key", refreshes([&] { QTest::keyClick(slider(0), Qt::Key_Right); }, 0));
    clipboard.content = "FF8000";
    report("paste FF8000 over 01 00 00", refreshes([&] { tintar::Paste(form(), clipboard); }, 1));
    window->findChild<QAction*>(QStringLiteral("mnu_Mode_HTML"))->trigger();
    clipboard.content = "1A80F0";
    report("snapped paste 1A80F0 over FF 99 00",
           refreshes([&] { tintar::Paste(form(), clipboard); }, 1));
  }

  void refresh() {
    QBENCHMARK {
      tintar::RefreshColor(form());
    }
  }

  void sliderKeyPress() {
    QBENCHMARK {
      QTest::keyClick(slider(0), Qt::Key_Right);
      QTest::keyClick(slider(0), Qt::Key_Left);
    }
  }

  void pasteSixDigits() {
    QBENCHMARK {
      clipboard.content = "0A00AB";
      tintar::Paste(form(), clipboard);
      clipboard.content = "FF8000";
      tintar::Paste(form(), clipboard);
    }
  }

  void pasteSnapped() {
    window->findChild<QAction*>(QStringLiteral("mnu_Mode_HTML"))->trigger();
    QBENCHMARK {
      clipboard.content = "000000";
      tintar::Paste(form(), clipboard);
      clipboard.content = "1A80F0";
      tintar::Paste(form(), clipboard);
    }
  }
};

QTEST_MAIN(Interaction)
#include "interaction.moc"
