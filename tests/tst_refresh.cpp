// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "fakes.h"
#include "model/colour_rules.h"
#include "model/commands.h"
#include "model/refresh.h"
#include "model/window_size.h"

using namespace tintar;

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QStringList Texts(const std::array<std::string, 3>& t) {
  return {Q(t[0]), Q(t[1]), Q(t[2])};
}
}  // namespace

// Drives RefreshColor and the menu commands on a fake form and reads what they leave in captions,
// value texts, colours, steps and marks. A slider that changes position triggers a refresh of its
// own, so snapping re-enters RefreshColor; the counters on the form and its sliders show how often
// that happened.
class Refresh : public QObject {
  Q_OBJECT

 private slots:
  void workedResults_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("summary");
    QTest::newRow("orange in hex")
        << 255 << 128 << 0 << true << false << "Farbwert: FF8000 [Hintergrund]"
        << QStringList{"FF", "80", "00"} << "RGB(255, 128, 0) = FF8000 (Hex)";
    QTest::newRow("orange in decimal")
        << 255 << 128 << 0 << false << false << "Farbwert: 33023 [Hintergrund]"
        << QStringList{"255", "128", "0"} << "RGB(255, 128, 0) = 33023 (Long)";
    QTest::newRow("padded hex on the sample text")
        << 10 << 0 << 171 << true << true << "Farbwert: 0A00AB [Vordergrund]"
        << QStringList{"0A", "00", "AB"} << "RGB(10, 0, 171) = 0A00AB (Hex)";
    QTest::newRow("black in decimal")
        << 0 << 0 << 0 << false << false << "Farbwert: 0 [Hintergrund]"
        << QStringList{"0", "0", "0"} << "RGB(0, 0, 0) = 0 (Long)";
  }
  void workedResults() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(bool, hex);
    QFETCH(bool, foreground);
    fakes::Form f;
    f.place(red, green, blue);
    f.hex.setChecked(hex);
    f.dec.setChecked(!hex);
    f.foreColor.setChecked(foreground);
    RefreshColor(f.form);
    QTEST(Q(f.window.caption), "caption");
    QTEST(Texts(f.valueTexts()), "values");
    QTEST(Q(f.summary.caption()), "summary");
    // The packed value follows the sliders in either display; only the texts depend on the mode.
    QCOMPARE(f.form.ColorValue, Pack(red, green, blue));
    // Only the target takes the colour; the other keeps the colour it had at creation.
    QCOMPARE(foreground ? f.sample.foreColor : f.swatch.backColor, f.form.ColorValue);
    // In the fake form the swatch starts at 0 and the sample text at 255, so these values show the
    // colour was not touched.
    QCOMPARE(foreground ? f.swatch.backColor : f.sample.foreColor, foreground ? 0 : 255);
  }

  // With snapping on, both steps are one whole level. An arrow step of 1 would go from 51 to 52
  // and be snapped straight back, so the slider could not leave its level.
  void steps_data() {
    QTest::addColumn<bool>("snapping");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("arrow");
    QTest::newRow("free") << false << 8 << 1;
    QTest::newRow("web-safe") << true << 51 << 51;
  }
  void steps() {
    QFETCH(bool, snapping);
    fakes::Form f;
    f.html.setChecked(snapping);
    RefreshColor(f.form);
    for (const auto& slider : f.sliders) {
      QTEST(slider.pageStep, "page");
      QTEST(slider.arrowStep, "arrow");
      // Two steps are set but the slider is redrawn once. The sliders stand at 0, a level already,
      // so no nested refresh adds a redraw.
      QCOMPARE(slider.redraws, 1);
    }
  }

  void snappingReentersAndEndsAsOneRefreshOverSnappedPositions() {
    fakes::Form snapped;
    snapped.place(0, 51, 255);
    snapped.html.setChecked(true);
    RefreshColor(snapped.form);
    // The counter leaves out the direct call and counts only refreshes set off by a slider, of
    // which there are none on snapped positions.
    QCOMPARE(snapped.refreshes, 0);

    fakes::Form f;
    f.place(25, 26, 230);
    f.html.setChecked(true);
    RefreshColor(f.form);
    QCOMPARE(f.positions(), (std::array<int, 3>{0, 51, 255}));
    QCOMPARE(Texts(f.valueTexts()), (QStringList{"00", "33", "FF"}));
    // One nested refresh per slider that really moved, and each slider moved once.
    QCOMPARE(f.refreshes, 3);
    // A nested refresh snaps the remaining sliders too, so the outer one must not move them again
    // when it carries on.
    for (const auto& slider : f.sliders) {
      QCOMPARE(slider.changes, 1);
    }
    // From here on the form that had to snap must match the one that was placed on the levels 0,
    // 51 and 255 to begin with.
    QCOMPARE(Q(f.window.caption), Q(snapped.window.caption));
    QCOMPARE(Q(f.summary.caption()), Q(snapped.summary.caption()));
    QCOMPARE(f.form.ColorHex, snapped.form.ColorHex);
    QCOMPARE(f.form.ColorValue, snapped.form.ColorValue);
    QCOMPARE(f.swatch.backColor, snapped.swatch.backColor);
  }

  void refreshingTwiceChangesNothing() {
    fakes::Form f;
    // The first refresh snaps these to 102, 153 and 204. The second finds them on their levels,
    // moves nothing and so sets off no nested refresh.
    f.place(100, 150, 200);
    f.html.setChecked(true);
    RefreshColor(f.form);
    const auto caption = f.window.caption;
    const auto positions = f.positions();
    const int refreshes = f.refreshes;
    RefreshColor(f.form);
    QCOMPARE(f.positions(), positions);
    QCOMPARE(Q(f.window.caption), Q(caption));
    QCOMPARE(f.refreshes, refreshes);
  }

  void snappingOffKeepsSnappedPositionsAndRestoresSteps() {
    fakes::Form f;
    f.place(25, 26, 230);
    ToggleSnapping(f.form);
    QVERIFY(f.html.checked());
    // Switching off does not bring back 25, 26 and 230; only the step sizes return to 8 and 1.
    ToggleSnapping(f.form);
    QVERIFY(!f.html.checked());
    QCOMPARE(f.positions(), (std::array<int, 3>{0, 51, 255}));
    QCOMPARE(f.sliders[1].pageStep, 8);
    QCOMPARE(f.sliders[1].arrowStep, 1);
  }

  void switchingTheTargetColoursTheSampleTextOnly() {
    fakes::Form f;
    f.place(255, 128, 0);
    RefreshColor(f.form);
    QCOMPARE(f.swatch.backColor, 33023);
    ToggleForeColor(f.form);
    QVERIFY(f.foreColor.checked());
    QCOMPARE(f.sample.foreColor, 33023);
    QVERIFY(Q(f.window.caption).endsWith(" [Vordergrund]"));
    // Moving the slider is enough to refresh the form. Without red the colour is 128 * 256 =
    // 32768, and it goes to the sample text while the swatch keeps 33023.
    f.sliders[0].setPosition(0);
    QCOMPARE(f.sample.foreColor, 32768);
    QCOMPARE(f.swatch.backColor, 33023);
    ToggleForeColor(f.form);
    QVERIFY(Q(f.window.caption).endsWith(" [Hintergrund]"));
  }

  // The commands keep exactly one of the two marks on, also when the chosen mode is on already,
  // and leave positions and colours alone.
  void modeCommandsAreARadioPairAndChangeTextsOnly() {
    fakes::Form f;
    f.place(255, 128, 0);
    RefreshColor(f.form);
    ChooseHex(f.form);  // already on: marks stay, only a refresh
    QVERIFY(f.hex.checked() && !f.dec.checked());
    QCOMPARE(f.form.ColorHex, std::string("FF8000"));

    ChooseDecimal(f.form);
    QVERIFY(!f.hex.checked() && f.dec.checked());
    QCOMPARE(Q(f.window.caption), "Farbwert: 33023 [Hintergrund]");
    QCOMPARE(f.positions(), (std::array<int, 3>{255, 128, 0}));
    QCOMPARE(f.swatch.backColor, 33023);

    // Decimal display never touches the hex text.
    f.sliders[0].setPosition(1);
    // Red is now 1, yet the hex text still holds the colour from before the switch to decimal;
    // code that reads ColorHex in that mode gets an old value.
    QCOMPARE(f.form.ColorHex, std::string("FF8000"));
    ChooseDecimal(f.form);
    QVERIFY(!f.hex.checked() && f.dec.checked());

    ChooseHex(f.form);
    QVERIFY(f.hex.checked() && !f.dec.checked());
    // Going back to hex refreshes the text from the sliders: 1, 128 and 0 give 018000.
    QCOMPARE(f.form.ColorHex, std::string("018000"));
  }

  void sizeIsPinnedOnlyInTheNormalState_data() {
    QTest::addColumn<platform::WindowState>("state");
    QTest::addColumn<int>("resizes");
    QTest::newRow("normal") << platform::WindowState::Normal << 1;
    QTest::newRow("minimized") << platform::WindowState::Minimized << 0;
    QTest::newRow("maximized") << platform::WindowState::Maximized << 0;
  }
  // A minimized or maximized window must not be resized at all, so the size is compared only where
  // a resize took place.
  void sizeIsPinnedOnlyInTheNormalState() {
    QFETCH(platform::WindowState, state);
    fakes::Form f;
    f.window.windowState = state;
    PinSize(f.form);
    QTEST(f.window.resizes, "resizes");
    if (f.window.resizes) {
      QCOMPARE(f.window.width, 6255);
      QCOMPARE(f.window.height, 3210);
    }
  }
};

QTEST_APPLESS_MAIN(Refresh)
#include "tst_refresh.moc"
