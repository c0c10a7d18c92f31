// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window repaints only the controls a step changes, and what it shows after a run of
// steps is what a window painted from scratch in the same state shows. The pictures come
// from the offscreen platform's backing store, so a control left unpainted shows up.

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QtTest>

#include "fakes.h"
#include "model/refresh.h"
#include "platform/qt/channel_bar.h"
#include "window/frmTintar.h"

namespace {

// Counts the paint events of every widget in a window, by object name.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      widget->installEventFilter(this);
    }
  }
  QStringList painted() const {
    QStringList names = counts_.keys();
    names.sort();
    return names;
  }
  void clear() { counts_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++counts_[watched->objectName()];
    }
    return false;
  }

 private:
  QMap<QString, int> counts_;
};

// What a picture of text holds beyond its background, the top left pixel: where, how much,
// and the colour where it is fullest.
struct Ink {
  QRect box;
  double amount = 0;
  QRgb full = 0;
};
Ink InkOf(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb back = image.pixel(0, 0);
  Ink ink;
  int fullest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int d = qAbs(qRed(p) - qRed(back)) + qAbs(qGreen(p) - qGreen(back)) +
                    qAbs(qBlue(p) - qBlue(back));
      if (d > 0) {
        ink.box |= QRect(x, y, 1, 1);
        ink.amount += d;
      }
      if (d > fullest) {
        fullest = d;
        ink.full = p;
      }
    }
  }
  return ink;
}

struct Step {
  int slider;
  Qt::Key key;
};

// Menu entries to choose first, then key steps.
struct Run {
  QStringList entries;
  QList<Step> steps;
};

// A style that greys a bar's arrow out where the handle stands at its end, as some do.
class GreyEnds : public QProxyStyle {
 public:
  GreyEnds() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
      return;
    }
    for (auto [end, arrow] : {std::pair{bar->minimum, SC_ScrollBarSubLine},
                              std::pair{bar->maximum, SC_ScrollBarAddLine}}) {
      if (bar->sliderValue == end) {
        painter->fillRect(subControlRect(control, option, arrow, widget), Qt::gray);
      }
    }
  }
};

}  // namespace

Q_DECLARE_METATYPE(Run)

class Repaint : public QObject {
  Q_OBJECT

  fakes::Clipboard clipboard;
  std::unique_ptr<frmTintar> window;

  QScrollBar* slider(int i) {
    return window->findChild<QScrollBar*>(QStringLiteral("HScroll1_%1").arg(i));
  }
  void trigger(const QString& entry) { window->findChild<QAction*>(entry)->trigger(); }
  void open() {
    clipboard = {};
    window = std::make_unique<frmTintar>(clipboard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    flush();
  }
  // Delivers the pending paints; Qt posts them as one update request for the window.
  void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // What the window has painted so far, step by step.
  QImage shown() {
    flush();
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The window painted from scratch as it stands.
  QImage repainted() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

 private slots:
  void cleanup() { window.reset(); }

  // The labels paint themselves without QLabel's painting, so compare them with it: every
  // label of the window against a QLabel set up the same, in states that change their texts
  // and colours.
  void labelsPaintAsQLabelPaints_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("hex") << QStringList{} << QList<int>{255, 128, 0};
    QTest::newRow("decimal") << QStringList{"mnu_Mode_Dec"} << QList<int>{255, 255, 255};
    QTest::newRow("snapping") << QStringList{"mnu_Mode_HTML"} << QList<int>{26, 128, 240};
    QTest::newRow("sample text coloured")
        << QStringList{"mnu_Edit_ForeColor"} << QList<int>{26, 128, 240};
  }
  void labelsPaintAsQLabelPaints() {
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, channels);
    open();
    for (const QString& entry : entries) {
      trigger(entry);
    }
    for (int i = 0; i < 3; ++i) {
      slider(i)->setValue(channels[i]);
    }
    const auto labels = window->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 9);
    for (QLabel* label : labels) {
      QWidget holder;  // a child, as the label is: a window would fill its background
      QLabel reference(&holder);
      reference.setFont(label->font());
      reference.setPalette(label->palette());
      reference.setAutoFillBackground(label->autoFillBackground());
      reference.setFrameStyle(label->frameStyle());
      reference.setLineWidth(label->lineWidth());
      reference.setAlignment(label->alignment());
      reference.setWordWrap(label->wordWrap());
      reference.setIndent(label->indent());
      reference.setMargin(label->margin());
      reference.setText(label->text());
      reference.resize(label->size());
      const QImage want = reference.grab().toImage();
      const QImage got = label->grab().toImage();
      if (label->objectName() == "Label5") {
        // The sample text may be the application font's face magnified, which places and
        // blends its glyphs a little otherwise than the face opened at its size: the same ink
        // in the same place, to a pixel, and the same colour where it is full.
        const Ink drawn = InkOf(got), asked = InkOf(want);
        const QMargins apart(drawn.box.left() - asked.box.left(), drawn.box.top() - asked.box.top(),
                             drawn.box.right() - asked.box.right(),
                             drawn.box.bottom() - asked.box.bottom());
        QVERIFY2(qAbs(apart.left()) <= 1 && qAbs(apart.top()) <= 1 && qAbs(apart.right()) <= 1 &&
                     qAbs(apart.bottom()) <= 1,
                 "the sample text lies elsewhere than QLabel puts it");
        QVERIFY2(qAbs(drawn.amount - asked.amount) <= 0.02 * asked.amount,
                 "the sample text has more or less ink than QLabel gives it");
        QCOMPARE(drawn.full, asked.full);
        continue;
      }
      QVERIFY2(got == want, qPrintable(label->objectName() + " paints otherwise than QLabel"));
    }
  }

  // The sample text skips the search for its family where it is missing, but must still
  // come out in the face that search finds.
  void sampleTextKeepsTheFaceItsFamilyResolvesTo() {
    open();
    QFont asked(QStringLiteral("MS Sans Serif"), 24);
    asked.setStyleHint(QFont::SansSerif);
    const QFontInfo wanted(asked);
    const QFontInfo got(window->findChild<QLabel*>("Label5")->font());
    QCOMPARE(got.family(), wanted.family());
    QCOMPARE(got.styleName(), wanted.styleName());
    QCOMPARE(got.pointSize(), 24);
  }

  void aStepRepaintsOnlyWhatItChanges_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("changed");
    const QStringList swatch{"HScroll1_1", "Label2_1", "Label3", "Label4", "Label5"};
    QTest::newRow("hex, swatch") << QStringList{} << swatch;
    QTest::newRow("decimal, swatch") << QStringList{"mnu_Mode_Dec"} << swatch;
    QTest::newRow("snapping, swatch") << QStringList{"mnu_Mode_HTML"} << swatch;
    // The sample text lies over the swatch and lets it show through, so the swatch's
    // part below it is painted again with it.
    QTest::newRow("sample text") << QStringList{"mnu_Edit_ForeColor"} << swatch;
  }
  void aStepRepaintsOnlyWhatItChanges() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, changed);
    open();
    for (const QString& entry : entries) {
      trigger(entry);
    }
    slider(1)->setFocus();
    flush();
    PaintLog log(window.get());
    flush();
    log.clear();

    QTest::keyClick(slider(1), Qt::Key_Right);
    QTRY_VERIFY(log.painted().contains("Label3"));
    flush();
    const QStringList painted = log.painted();
    for (const QString& name : changed) {
      QVERIFY2(painted.contains(name), qPrintable(name + " was not repainted"));
    }
    for (const char* still :
         {"HScroll1_0", "HScroll1_2", "Label2_0", "Label2_2", "Label1_0", "Label1_1", "Label1_2"}) {
      QVERIFY2(!painted.contains(still), qPrintable(QString::fromLatin1(still) + " was repainted"));
    }
  }

  // Every event ends in a refresh of the whole form; where nothing changed, nothing is
  // painted, whatever the mode.
  void aRefreshThatChangesNothingPaintsNothing_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("hex") << QStringList{};
    QTest::newRow("decimal, snapping") << QStringList{"mnu_Mode_Dec", "mnu_Mode_HTML"};
    QTest::newRow("sample text") << QStringList{"mnu_Edit_ForeColor"};
  }
  void aRefreshThatChangesNothingPaintsNothing() {
    QFETCH(QStringList, entries);
    open();
    for (const QString& entry : entries) {
      trigger(entry);
    }
    slider(2)->setValue(200);
    PaintLog log(window.get());
    flush();
    log.clear();
    tintar::RefreshColor(window->form());
    flush();
    QCOMPARE(log.painted(), QStringList{});
  }

  void stepsShowWhatAFreshWindowShows_data() {
    QTest::addColumn<Run>("run");
    const QList<Step> keys{{0, Qt::Key_Right}, {0, Qt::Key_Right}, {0, Qt::Key_PageDown},
                           {1, Qt::Key_End},   {1, Qt::Key_Left},  {2, Qt::Key_PageDown},
                           {2, Qt::Key_Right}, {0, Qt::Key_Home},  {2, Qt::Key_Left}};
    QTest::newRow("hex") << Run{{}, keys};
    QTest::newRow("decimal") << Run{{"mnu_Mode_Dec"}, keys};
    QTest::newRow("snapping, hex") << Run{{"mnu_Mode_HTML"}, keys};
    QTest::newRow("snapping, decimal") << Run{{"mnu_Mode_Dec", "mnu_Mode_HTML"}, keys};
    QTest::newRow("sample text") << Run{{"mnu_Edit_ForeColor"}, keys};
    // Snapping switched on halfway widens the thumbs, and off again narrows them.
    QTest::newRow("snapping switched on and off") << Run{{"mnu_Mode_HTML", "mnu_Mode_HTML"}, keys};
  }
  void stepsShowWhatAFreshWindowShows() {
    QFETCH(Run, run);
    open();
    const int half = static_cast<int>(run.steps.size()) / 2;
    const auto press = [this](const Step& step) {
      slider(step.slider)->setFocus();
      QTest::keyClick(slider(step.slider), step.key);
      flush();
    };
    // Each entry between steps, so that mode changes meet a window painted step by step.
    int entry = 0;
    for (int i = 0; i < run.steps.size(); ++i) {
      if (entry < run.entries.size() && (i == 0 || i == half)) {
        trigger(run.entries[entry++]);
        flush();
      }
      press(run.steps[i]);
    }
    while (entry < run.entries.size()) {
      trigger(run.entries[entry++]);
    }
    const int focused = run.steps.last().slider;
    int positions[3];
    for (int i = 0; i < 3; ++i) {
      positions[i] = slider(i)->value();
    }
    QCOMPARE_NE(positions[0] + positions[1] + positions[2], 0);
    const QImage stepped = shown();
    QCOMPARE(stepped.size(), repainted().size());
    QVERIFY2(stepped == repainted(), "a control was left unpainted");

    // A fresh window, brought to the same state without a single key.
    window.reset();
    open();
    for (const QString& name : run.entries) {
      trigger(name);
    }
    for (int i = 0; i < 3; ++i) {
      slider(i)->setValue(positions[i]);
    }
    slider(focused)->setFocus();
    const QImage fresh = shown();
    QCOMPARE(fresh.size(), stepped.size());
    QVERIFY2(fresh == stepped, "the stepped window differs from a fresh one");
  }

  // A step repaints the bar only where its handle was and is; in every style, after every
  // step, the bar shows what it shows painted whole.
  void aBarSteppedShowsWhatItShowsPaintedWhole_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("hovered");
    for (const QString& key : QStyleFactory::keys()) {
      QTest::newRow(qPrintable(key)) << key << false;
    }
    QTest::newRow("arrows grey at the ends") << QString() << false;
    // Fusion lights the handle under the pointer.
    QTest::newRow("Fusion, the pointer on the handle") << QStringLiteral("Fusion") << true;
  }
  void aBarSteppedShowsWhatItShowsPaintedWhole() {
    QFETCH(QString, style);
    QFETCH(bool, hovered);
    const std::unique_ptr<QStyle> look(style.isEmpty() ? new GreyEnds
                                                       : QStyleFactory::create(style));
    QVERIFY(look);
    QWidget holder;
    platform::qt::ChannelBar bar(&holder);
    bar.setStyle(look.get());
    bar.setRange(0, 255);
    bar.setPageStep(16);
    bar.setTracking(false);  // as the window's bars
    bar.setFocusPolicy(Qt::StrongFocus);
    // Below the window's corner, where the pointer rests: off the bar, the pointer would
    // leave the bar's paint to QScrollBar.
    bar.setGeometry(0, 20, 245, 19);
    holder.resize(bar.width(), bar.y() + bar.height());
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    bar.setFocus();
    if (!hovered) {
      QTest::mouseMove(&holder, QPoint(bar.width() / 2, 10));
      QTRY_VERIFY(!bar.underMouse());
    } else {
      QStyleOptionSlider option;
      option.initFrom(&bar);
      option.orientation = Qt::Horizontal;
      option.maximum = 255;
      option.pageStep = 16;
      QTest::mouseMove(&bar, bar.style()
                                 ->subControlRect(QStyle::CC_ScrollBar, &option,
                                                  QStyle::SC_ScrollBarSlider, &bar)
                                 .center());
      QTRY_VERIFY(bar.underMouse());
    }
    // What the backing store holds against the bar painted whole.
    const auto same = [&] {
      flush();
      const QImage shown = holder.screen()->grabWindow(holder.winId()).toImage();
      return shown.copy(bar.geometry()).convertToFormat(QImage::Format_RGB32) ==
             bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QVERIFY(same());
    for (Qt::Key key :
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_End, Qt::Key_Left,
          Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown}) {
      const int was = bar.value();
      QTest::keyClick(&bar, key);
      QCOMPARE_NE(bar.value(), was);
      QVERIFY2(same(), qPrintable(QStringLiteral("%1 to %2").arg(was).arg(bar.value())));
    }
    for (int value : {200, 201, 0, 37}) {  // as a paste sets it
      bar.setValue(value);
      QVERIFY2(same(), qPrintable(QStringLiteral("set to %1").arg(value)));
    }
  }
};

QTEST_MAIN(Repaint)
#include "tst_repaint.moc"
