#include "window/frmTintar.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "clipboard/exchange.h"
#include "model/colour_rules.h"
#include "model/refresh.h"
#include "window/icon.h"

using platform::qt::Pixels;

namespace {

constexpr const char* kChannelNames[] = {"Rot", "Grün", "Blau"};
constexpr int kRowTops[] = {240, 720, 1200};

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

template <typename Widget>
Widget* Make(QWidget* parent, const QString& name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(name);
  return widget;
}

QString Indexed(const char* name, int index) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

}  // namespace

frmTintar::frmTintar(platform::Clipboard& clipboard, QWidget* parent)
    : QMainWindow(parent), clipboard_(clipboard) {
  setObjectName(QStringLiteral("frmTintar"));
  setWindowTitle(QStringLiteral("RGB-Farbwerte"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(QIcon(QPixmap::fromImage(tintar::MakeIcon())));

  buildControls();
  buildMenu();
  wireEvents();

  tintar::PinSize(form_);
  // The client area's place on the screen.
  setGeometry(QRect(QPoint(Pixels(4500), Pixels(4470)), size()));
  HScroll1[0]->setFocus();

  // Load: a colour code lying on the clipboard becomes the starting colour.
  tintar::Paste(form_, clipboard_);
  tintar::RefreshColor(form_);
}

frmTintar::~frmTintar() {
  // The adapters' change handlers call into form_; drop them before the widgets go.
  for (auto& slider : sliders_) {
    slider->setChangeHandler({});
  }
}

void frmTintar::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  // Created from back to front, so that a later control is drawn over an earlier one.
  for (int i = 0; i < 3; ++i) {
    Label1[i] = Make<QLabel>(client, Indexed("Label1", i));
    Label1[i]->setText(QString::fromUtf8(kChannelNames[i]));
    Place(Label1[i], 330, kRowTops[i], 825, 255);
  }

  Label4 = Make<QLabel>(client, QStringLiteral("Label4"));
  Place(Label4, 30, 2070, 6195, 1125);
  Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label4->setAlignment(Qt::AlignCenter);
  Label4->setWordWrap(true);

  for (int i = 0; i < 3; ++i) {
    Label2[i] = Make<QLabel>(client, Indexed("Label2", i));
    Place(Label2[i], 5160, kRowTops[i], 825, 255);
  }

  Label3 = Make<platform::qt::ClickableLabel>(client, QStringLiteral("Label3"));
  Place(Label3, 30, 1710, 6195, 285);
  Label3->setFrameStyle(QFrame::Box | QFrame::Plain);

  Label5 = Make<QLabel>(client, QStringLiteral("Label5"));
  Place(Label5, 210, 2340, 5775, 585);
  Label5->setText(QStringLiteral("Dies ist ein Beispieltext"));
  Label5->setAlignment(Qt::AlignCenter);
  QFont sample(QStringLiteral("MS Sans Serif"), 24);
  sample.setStyleHint(QFont::SansSerif);
  Label5->setFont(sample);

  for (int i = 0; i < 3; ++i) {
    HScroll1[i] = Make<platform::qt::ChannelBar>(client, Indexed("HScroll1", i));
    HScroll1[i]->setRange(0, tintar::kChannelMax);
    HScroll1[i]->setPageStep(8);
    HScroll1[i]->setSingleStep(1);
    // A drag reaches the display when the thumb is released.
    HScroll1[i]->setTracking(false);
    HScroll1[i]->setFocusPolicy(Qt::StrongFocus);
    HScroll1[i]->setAccessibleName(QString::fromUtf8(kChannelNames[i]));
    Place(HScroll1[i], 1230, kRowTops[i], 3675, 285);
  }
  setTabOrder(HScroll1[0], HScroll1[1]);
  setTabOrder(HScroll1[1], HScroll1[2]);

  for (int i = 0; i < 3; ++i) {
    Label2[i]->setAccessibleName(QString::fromUtf8(kChannelNames[i]));
  }
  Label3->setAccessibleName(QStringLiteral("Farbwert"));
  Label4->setAccessibleName(QStringLiteral("Farbfeld"));
  Label5->setAccessibleName(QStringLiteral("Beispieltext"));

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
  mnu_Edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
  mnu_Edit_ForeColor =
      addEntry(mnu_Edit, "mnu_Edit_ForeColor", QStringLiteral("&Vordergrundfarbe"), true, false);
  mnu_Edit->addSeparator()->setObjectName(QStringLiteral("mnu_Sep0"));
  mnu_Edit_Paste =
      addEntry(mnu_Edit, "mnu_Edit_Paste", QString::fromUtf8("&Einfügen"), false, false);
  mnu_Edit_Copy = addEntry(mnu_Edit, "mnu_Edit_Copy", QStringLiteral("&Kopieren"), false, false);

  mnu_Mode = menuBar()->addMenu(QStringLiteral("&Modus"));
  mnu_Mode->setObjectName(QStringLiteral("mnu_Mode"));
  mnu_Mode_Dec = addEntry(mnu_Mode, "mnu_Mode_Dec", QStringLiteral("&Dezimal"), true, false);
  mnu_Mode_Hex = addEntry(mnu_Mode, "mnu_Mode_Hex", QStringLiteral("&Hexadezimal"), true, true);
  mnu_Mode->addSeparator()->setObjectName(QStringLiteral("mnu_Sep1"));
  mnu_Mode_HTML =
      addEntry(mnu_Mode, "mnu_Mode_HTML", QStringLiteral("&HTML-Standard"), true, false);

  for (QAction* action : {mnu_Edit_ForeColor, mnu_Mode_Dec, mnu_Mode_Hex, mnu_Mode_HTML}) {
    entries_.push_back(std::make_unique<platform::qt::QtMenuEntry>(action));
  }
  form_.mnu_Edit_ForeColor = entries_[0].get();
  form_.mnu_Mode_Dec = entries_[1].get();
  form_.mnu_Mode_Hex = entries_[2].get();
  form_.mnu_Mode_HTML = entries_[3].get();
}

void frmTintar::onClick(QAction* action, void (*routine)(tintar::Form&)) {
  connect(action, &QAction::triggered, this, [this, action, routine](bool checked) {
    // Qt flips a checkable entry's mark before it reports the click; put it back, so the
    // command alone decides the mark.
    if (action->isCheckable()) {
      action->setChecked(!checked);
    }
    routine(form_);
  });
}

void frmTintar::wireEvents() {
  for (auto& slider : sliders_) {
    slider->setChangeHandler([this] { tintar::RefreshColor(form_); });
  }
  connect(Label3, &platform::qt::ClickableLabel::clicked, this,
          [this] { tintar::CopySummaryLine(form_, clipboard_); });
  onClick(mnu_Edit_ForeColor, &tintar::ToggleForeColor);
  onClick(mnu_Mode_Dec, &tintar::ChooseDecimal);
  onClick(mnu_Mode_Hex, &tintar::ChooseHex);
  onClick(mnu_Mode_HTML, &tintar::ToggleSnapping);
  connect(mnu_Edit_Paste, &QAction::triggered, this, [this] { tintar::Paste(form_, clipboard_); });
  connect(mnu_Edit_Copy, &QAction::triggered, this, [this] { tintar::Copy(form_, clipboard_); });
}

void frmTintar::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  tintar::PinSize(form_);
}
