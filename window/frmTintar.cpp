// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/frmTintar.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "clipboard/exchange.h"
#include "model/announce.h"
#include "model/colour_rules.h"
#include "model/commands.h"
#include "model/refresh.h"
#include "model/window_size.h"
#include "platform/qt/channel_bar.h"
#include "platform/qt/menu_bar.h"
#include "platform/qt/qt_accessible.h"
#include "resources/icon_image.h"

using platform::qt::Pixels;

namespace {

constexpr const char* kChannelNames[] = {"Rot", "Grün", "Blau"};

enum class Kind { Slider, Label, ClickableLabel };

struct Control {
  Kind kind;
  const char* name;
  int index;                     // within its control array; -1 for a single control
  int left, top, width, height;  // twips, in the client area
};

// Every control, front to back as the layout describes them. They are created back to
// front, so that a control earlier in the table is drawn over a later one.
constexpr Control kControls[] = {
    {Kind::Slider, "HScroll1", 2, 1230, 1200, 3675, 285},
    {Kind::Slider, "HScroll1", 1, 1230, 720, 3675, 285},
    {Kind::Slider, "HScroll1", 0, 1230, 240, 3675, 285},
    {Kind::Label, "Label5", -1, 210, 2340, 5775, 585},
    {Kind::ClickableLabel, "Label3", -1, 30, 1710, 6195, 285},
    {Kind::Label, "Label2", 2, 5160, 1200, 825, 255},
    {Kind::Label, "Label2", 1, 5160, 720, 825, 255},
    {Kind::Label, "Label2", 0, 5160, 240, 825, 255},
    {Kind::Label, "Label4", -1, 30, 2070, 6195, 1125},
    {Kind::Label, "Label1", 2, 330, 1200, 825, 255},
    {Kind::Label, "Label1", 1, 330, 720, 825, 255},
    {Kind::Label, "Label1", 0, 330, 240, 825, 255},
};

QString ObjectName(const char* name, int index) {
  return index < 0 ? QLatin1String(name)
                   : QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// The layout was made for a small font. A larger application font needs more room: the
// whole window grows with it, as it does with the screen's dpi, by as much as its longest
// texts need, and not at all where they fit.
double FontScale() {
  const QFontMetrics metrics(QApplication::font());
  const auto need = [](double needed, int twips) { return needed / Pixels(twips); };
  // One line of a label; the summary line's box takes a pixel above and below.
  double scale = need(metrics.height(), 255);
  scale = std::max(scale, need(metrics.height() + 2, 285));
  for (const char* name : kChannelNames) {
    scale = std::max(scale, need(metrics.horizontalAdvance(QString::fromUtf8(name)), 825));
  }
  scale = std::max(scale, need(metrics.horizontalAdvance(QStringLiteral("255")), 825));
  // The longest summary, with its box and QLabel's indent of half an x on either side.
  const QString summary = QStringLiteral("RGB(255, 255, 255) = 16777215 (Long)");
  scale = std::max(scale, need(metrics.horizontalAdvance(summary) +
                                   metrics.horizontalAdvance(QLatin1Char('x')) + 2,
                               6195));
  return std::max(1.0, scale);
}

QWidget* Create(const Control& control, QWidget* parent, double scale) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case Kind::Slider:
      widget = new platform::qt::ChannelBar(parent);
      break;
    case Kind::Label:
      widget = new platform::qt::PlainLabel(parent);
      break;
    case Kind::ClickableLabel:
      widget = new platform::qt::ClickableLabel(parent);
      break;
  }
  widget->setObjectName(ObjectName(control.name, control.index));
  const auto grown = [scale](int twips) { return Pixels(tintar::GrownTwips(twips, scale)); };
  widget->setGeometry(grown(control.left), grown(control.top), grown(control.width),
                      grown(control.height));
  return widget;
}

}  // namespace

frmTintar::frmTintar(platform::Clipboard& clipboard, const Start& start, QWidget* parent)
    : QMainWindow(parent), clipboard_(clipboard), fontScale_(FontScale()) {
  setObjectName(QStringLiteral("frmTintar"));
  setWindowTitle(QStringLiteral("RGB-Farbwerte"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(tintar::MakeWindowIcon());

  // Before any control exists: Qt keeps the first interface it made for a widget.
  platform::qt::InstallAccessibleFactory();
  platform::qt::AnnounceTitleChanges(this);
  buildControls();
  buildMenu();
  wireEvents();

  tintar::PinSize(form_, fontScale_);
  // The client area's place on the screen.
  window_->setPlace(QPoint(Pixels(4500), Pixels(4470)));
  HScroll1[0]->setFocus();

  if (start.decimal) {
    tintar::ChooseDecimal(form_);
  }
  // Load: a colour code given or lying on the clipboard becomes the starting colour, unless
  // the user has changed something before the clipboard could answer.
  if (!start.colour.empty()) {
    tintar::PasteText(form_, {start.colour, false});
  } else {
    pasteWhenReady(false);
  }
  tintar::RefreshColor(form_);
}

frmTintar::~frmTintar() {
  // The adapters' change handlers call into form_; drop them before the widgets go.
  for (auto& slider : sliders_) {
    slider->setChangeHandler({});
  }
}

void frmTintar::buildControls() {
  createControls();
  setSampleFont();
  setUpSliders();
  nameForScreenReader();
  fillForm();
}

// Every control of the layout table, and its fixed texts and frames.
void frmTintar::createControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  for (auto control = std::rbegin(kControls); control != std::rend(kControls); ++control) {
    Create(*control, client, fontScale_);
  }
  const auto find = [client]<typename Widget>(Widget*& member, const char* name, int index) {
    member = client->findChild<Widget*>(ObjectName(name, index), Qt::FindDirectChildrenOnly);
  };
  for (int i = 0; i < 3; ++i) {
    find(HScroll1[i], "HScroll1", i);
    find(Label1[i], "Label1", i);
    find(Label2[i], "Label2", i);
  }
  find(Label3, "Label3", -1);
  find(Label4, "Label4", -1);
  find(Label5, "Label5", -1);

  for (int i = 0; i < 3; ++i) {
    Label1[i]->setText(QString::fromUtf8(kChannelNames[i]));
  }
  Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label4->setAlignment(Qt::AlignCenter);
  Label4->setWordWrap(true);
  Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label5->setText(QStringLiteral("Dies ist ein Beispieltext"));
  Label5->setAlignment(Qt::AlignCenter);
}

void frmTintar::setSampleFont() {
  // A family that is not installed costs a fallback search through every font at the first
  // paint, only to end on fontconfig's sans serif; ask for that one straight away, as the
  // application font does, so that its fallbacks are the ones already looked up.
  QFont sample(QStringLiteral("Sans Serif"), 24);
  if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive)) {
    sample = QFont(QStringLiteral("MS Sans Serif"), 24);
    sample.setStyleHint(QFont::SansSerif);
  }
  Label5->setFont(sample);
  // Opening the face at a new size takes a fontconfig match. Where the sample text's face is
  // the application font's, it is drawn in that, already open, magnified to its size.
  QFont same = QApplication::font();
  if (same.pointSizeF() > 0) {
    same.setPointSizeF(sample.pointSizeF());
  }
  if (same == sample) {
    static_cast<platform::qt::PlainLabel*>(Label5)->setMagnified(
        QApplication::font(), sample.pointSizeF() / QApplication::font().pointSizeF());
  } else {
    // Done here, the match comes before the map rather than between the map and the first
    // frame, when the window stands empty.
    Label5->fontMetrics().height();
  }
}

void frmTintar::setUpSliders() {
  const tintar::SliderSteps steps = tintar::StepsFor(false);
  for (int i = 0; i < 3; ++i) {
    HScroll1[i]->setRange(0, tintar::kChannelMax);
    HScroll1[i]->setPageStep(steps.page);
    HScroll1[i]->setSingleStep(steps.arrow);
    // A drag reaches the display when the thumb is released.
    HScroll1[i]->setTracking(false);
    HScroll1[i]->setFocusPolicy(Qt::StrongFocus);
    HScroll1[i]->setAccessibleName(QString::fromUtf8(kChannelNames[i]));
    platform::qt::ReadValueAs(HScroll1[i], [](int value) {
      return QString::fromStdString(tintar::ChannelValueSaid(value));
    });
  }
  setTabOrder(HScroll1[0], HScroll1[1]);
  setTabOrder(HScroll1[1], HScroll1[2]);
  // The summary line's copy, for the keyboard too: after the sliders, Space or Return.
  Label3->setFocusPolicy(Qt::TabFocus);
  setTabOrder(HScroll1[2], Label3);
}

void frmTintar::nameForScreenReader() {
  // A label with an accessible name reports that name instead of its text, and never
  // announces a change of text: the value texts, the summary line and the sample text keep
  // none. A buddy without an access key only labels its slider.
  for (int i = 0; i < 3; ++i) {
    Label1[i]->setBuddy(HScroll1[i]);
    Label2[i]->setAccessibleDescription(QString::fromUtf8(kChannelNames[i]));
  }
  platform::qt::NameByBackground(Label4, QStringLiteral("Farbfeld"));
  platform::qt::DescribeByTextColour(Label5, QStringLiteral("Textfarbe"));
}

// The form's view of the controls, through the adapters.
void frmTintar::fillForm() {
  for (int i = 0; i < 3; ++i) {
    sliders_.push_back(std::make_unique<platform::qt::QtSlider>(HScroll1[i]));
    form_.HScroll1[i] = sliders_.back().get();
  }
  auto wrap = [this](QLabel* label) {
    labels_.push_back(std::make_unique<platform::qt::QtLabel>(label));
    return labels_.back().get();
  };
  for (int i = 0; i < 3; ++i) {
    form_.Label2[i] = wrap(Label2[i]);
  }
  form_.Label3 = wrap(Label3);
  form_.Label4 = wrap(Label4);
  form_.Label5 = wrap(Label5);
  form_.Label4->setBackColor(0);
  form_.Label5->setForeColor(255);
  window_ = std::make_unique<platform::qt::QtWindow>(this);
  form_.window = window_.get();
}

QAction* frmTintar::addEntry(QMenu* menu, const char* name, const QString& caption, bool checkable,
                             bool checked) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

void frmTintar::buildMenu() {
  setMenuBar(new platform::qt::MenuBar(this));
  mnu_Edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
  platform::qt::ReadMenu(mnu_Edit);
  mnu_Edit_ForeColor =
      addEntry(mnu_Edit, "mnu_Edit_ForeColor", QStringLiteral("&Vordergrundfarbe"), true, false);
  mnu_Edit->addSeparator()->setObjectName(QStringLiteral("mnu_Sep0"));
  mnu_Edit_Paste =
      addEntry(mnu_Edit, "mnu_Edit_Paste", QString::fromUtf8("&Einfügen"), false, false);
  mnu_Edit_Copy = addEntry(mnu_Edit, "mnu_Edit_Copy", QStringLiteral("&Kopieren"), false, false);

  mnu_Mode = menuBar()->addMenu(QStringLiteral("&Modus"));
  mnu_Mode->setObjectName(QStringLiteral("mnu_Mode"));
  platform::qt::ReadMenu(mnu_Mode);
  mnu_Mode_Dec = addEntry(mnu_Mode, "mnu_Mode_Dec", QStringLiteral("&Dezimal"), true, false);
  mnu_Mode_Hex = addEntry(mnu_Mode, "mnu_Mode_Hex", QStringLiteral("&Hexadezimal"), true, true);
  mnu_Mode->addSeparator()->setObjectName(QStringLiteral("mnu_Sep1"));
  mnu_Mode_HTML =
      addEntry(mnu_Mode, "mnu_Mode_HTML", QStringLiteral("&HTML-Standard"), true, false);

  form_.mnu_Edit_ForeColor = checkMark(mnu_Edit_ForeColor);
  form_.mnu_Mode_Dec = checkMark(mnu_Mode_Dec);
  form_.mnu_Mode_Hex = checkMark(mnu_Mode_Hex);
  form_.mnu_Mode_HTML = checkMark(mnu_Mode_HTML);
  platform::qt::ReadAsCheckBox(mnu_Edit_ForeColor);
  platform::qt::ReadAsRadioButton(mnu_Mode_Dec);
  platform::qt::ReadAsRadioButton(mnu_Mode_Hex);
  platform::qt::ReadAsCheckBox(mnu_Mode_HTML);
}

platform::MenuEntry* frmTintar::checkMark(QAction* action) {
  entries_.push_back(std::make_unique<platform::qt::QtMenuEntry>(action));
  platform::qt::AnnounceCheckChanges(action);
  return entries_.back().get();
}

void frmTintar::pasteWhenReady(bool announce) {
  std::function<void(bool)> applied;
  if (announce) {
    // The result names the colour a pasted slider now holds: its value is not said apart.
    applied = [this](bool taken) {
      platform::qt::AnnounceInPlaceOfValue(
          QString::fromStdString(tintar::PastedSaid(form_, taken)));
    };
  }
  tintar::PasteWhenReady(
      form_, clipboard_,
      [self = QPointer<frmTintar>(this), since = actions_] {
        return self && self->actions_ == since;
      },
      std::move(applied));
}

void frmTintar::onClick(QAction* action, platform::MenuEntry* entry,
                        void (*routine)(tintar::Form&)) {
  connect(action, &QAction::triggered, this, [this, action, entry, routine](bool checked) {
    ++actions_;
    // Qt flips a checkable entry's mark before it reports the click; put it back, so the
    // command alone decides the mark. Quietly: the mark was never anything else to anyone,
    // and the screen reader hears the change the command makes, once.
    if (action->isCheckable()) {
      const QSignalBlocker quiet(action);
      action->setChecked(!checked);
    }
    const platform::PackedColor before = form_.ColorValue;
    routine(form_);
    say(tintar::ToggledSaid(form_, entry, form_.ColorValue != before));
  });
}

void frmTintar::say(const std::string& text) {
  platform::qt::Announce(QString::fromStdString(text));
}

void frmTintar::wireEvents() {
  for (auto& slider : sliders_) {
    slider->setChangeHandler([this] { tintar::RefreshColor(form_); });
  }
  // Only the user's own moves: a paste or the snapping set positions without an action.
  for (QScrollBar* bar : HScroll1) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
      ++actions_;
      // Qt reports the action before it moves the bar: the result is known once the move
      // and its refresh are done. A move against the end changes nothing and says nothing.
      QMetaObject::invokeMethod(
          this,
          [this, before = form_.ColorValue] {
            if (form_.ColorValue != before) {
              say(tintar::MovedSaid(form_));
            }
          },
          Qt::QueuedConnection);
    });
  }
  connect(Label3, &platform::qt::ClickableLabel::clicked, this, [this] {
    ++actions_;
    tintar::CopySummaryLine(form_, clipboard_);
    say(tintar::CopiedSaid(form_.Label3->caption()));
  });
  onClick(mnu_Edit_ForeColor, form_.mnu_Edit_ForeColor, &tintar::ToggleForeColor);
  onClick(mnu_Mode_Dec, form_.mnu_Mode_Dec, &tintar::ChooseDecimal);
  onClick(mnu_Mode_Hex, form_.mnu_Mode_Hex, &tintar::ChooseHex);
  onClick(mnu_Mode_HTML, form_.mnu_Mode_HTML, &tintar::ToggleSnapping);
  // The read runs while the window goes on answering.
  connect(mnu_Edit_Paste, &QAction::triggered, this, [this] {
    ++actions_;
    pasteWhenReady(true);
  });
  connect(mnu_Edit_Copy, &QAction::triggered, this, [this] {
    ++actions_;
    tintar::Copy(form_, clipboard_);
    say(tintar::CopiedSaid(tintar::ShownValue(form_)));
  });
}

void frmTintar::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  tintar::PinSize(form_, fontScale_);
}
