// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_controls.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

namespace platform::qt {

QColor ToQColor(PackedColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void QtSlider::setChangeHandler(std::function<void()> handler) {
  QObject::disconnect(connection_);
  if (handler) {
    connection_ = QObject::connect(bar_, &QScrollBar::valueChanged, bar_,
                                   [handler = std::move(handler)](int) { handler(); });
  }
}

void QtSlider::setPageStep(int step) {
  if (bar_->pageStep() != step) {
    bar_->setPageStep(step);
  }
}

void QtSlider::setArrowStep(int step) {
  if (bar_->singleStep() != step) {
    bar_->setSingleStep(step);
  }
}

void QtSlider::redraw() {
  // Every refresh redraws all three bars; only the one that changed needs the paint.
  const Drawn now = state();
  if (now != drawn_) {
    drawn_ = now;
    bar_->update();
  }
}

void QtLabel::setCaption(const std::string& caption) {
  const QString text = QString::fromStdString(caption);
  if (label_->text() != text) {
    label_->setText(text);
  }
}

namespace {

// Whether the label has this colour of its own in every state, not merely inherited.
bool Holds(const QLabel* label, QPalette::ColorRole role, const QColor& color) {
  const QPalette& palette = label->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (!palette.isBrushSet(group, role) || palette.color(group, role) != color) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A palette change repaints the label and everything drawn over it, so skip the unchanged.
void QtLabel::setBackColor(PackedColor color) {
  const QColor wanted = ToQColor(color);
  if (label_->autoFillBackground() && Holds(label_, QPalette::Window, wanted)) {
    return;
  }
  QPalette palette = label_->palette();
  palette.setColor(QPalette::Window, wanted);
  label_->setPalette(palette);
  label_->setAutoFillBackground(true);
}

void QtLabel::setForeColor(PackedColor color) {
  const QColor wanted = ToQColor(color);
  if (Holds(label_, QPalette::WindowText, wanted)) {
    return;
  }
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, wanted);
  label_->setPalette(palette);
}

namespace {
// A window manager that ignores the size hints may also ignore a request while its own drag
// lasts, and then send no word when the drag ends. Ask again for a while after its last word.
constexpr int kRecheckMs = 250;
constexpr int kRechecks = 20;
}  // namespace

class QtWindow::Reports : public QObject {
 public:
  explicit Reports(QtWindow& owner) : owner_(owner) {}

  // On the QWindow, unlike on the widget, a resize arrives only from the window system.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == owner_.watched_) {
      owner_.reported_ = static_cast<QResizeEvent*>(event)->size();
      owner_.rechecksLeft_ = kRechecks;
    }
    return false;
  }

 private:
  QtWindow& owner_;
};

QtWindow::QtWindow(QMainWindow* window)
    : window_(window), reports_(std::make_unique<Reports>(*this)) {
  recheck_.setSingleShot(true);
  recheck_.setInterval(kRecheckMs);
  QObject::connect(&recheck_, &QTimer::timeout, &recheck_, [this] { recheck(); });
}

QtWindow::~QtWindow() = default;

void QtWindow::setCaption(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

WindowState QtWindow::state() const {
  const Qt::WindowStates states = window_->windowState();
  if (states & Qt::WindowMinimized) {
    return WindowState::Minimized;
  }
  if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    return WindowState::Maximized;
  }
  return WindowState::Normal;
}

void QtWindow::setClientSize(int widthTwips, int heightTwips) {
  // The height the window's layout gives the menu bar, which in some styles is not the
  // height the bar hints at.
  const QMenuBar* bar = window_->menuBar();
  const int width = Pixels(widthTwips);
  int menuHeight = bar->heightForWidth(width);
  if (menuHeight < 0) {
    menuHeight = bar->sizeHint().height();
  }
  pinned_ = QSize(width, Pixels(heightTwips) + menuHeight);
  if (window_->minimumSize() != pinned_ || window_->maximumSize() != pinned_) {
    window_->setFixedSize(pinned_);
  }
  watchReports();
  request();
}

void QtWindow::watchReports() {
  QWindow* handle = window_->windowHandle();
  if (handle && handle != watched_) {
    if (watched_) {
      watched_->removeEventFilter(reports_.get());
    }
    watched_ = handle;
    reported_ = {};
    handle->installEventFilter(reports_.get());
  }
}

void QtWindow::request() {
  // Asking for the size the window has would only start another round with the server.
  if ((reported_.isValid() ? reported_ : window_->size()) == pinned_) {
    return;
  }
  if (watched_) {
    // Through the QWindow, the widget's size changes only once the server agrees, so it
    // never holds a request that a window manager in the middle of a drag dropped.
    watched_->resize(pinned_);
  } else {
    window_->resize(pinned_);
  }
  if (!recheck_.isActive()) {
    recheck_.start();
  }
}

void QtWindow::recheck() {
  if (rechecksLeft_ > 0 && state() == WindowState::Normal) {
    --rechecksLeft_;
    request();
  }
}

ChannelBar::ChannelBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void ChannelBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      action = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      action = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = SliderPageStepAdd;
      break;
    case Qt::Key_Home:
      action = SliderToMinimum;
      break;
    case Qt::Key_End:
      action = SliderToMaximum;
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  triggerAction(action);
  event->accept();
}

void ChannelBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) {
    return;
  }
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) {
    emit clicked();
  }
}

void PlainLabel::paintEvent(QPaintEvent* event) {
  const bool box = frameShape() == QFrame::Box && frameShadow() == QFrame::Plain &&
                   lineWidth() == 1 && frameRect() == rect();
  const bool rich =
      textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
  // Selectable text, a shortcut, wrapping or right-to-left text: QLabel's own business.
  const bool plainText =
      text().isEmpty() || (!wordWrap() && !rich && !buddy() && isEnabled() &&
                           !(textInteractionFlags() & Qt::TextEditorInteraction) &&
                           !text().isRightToLeft() && layoutDirection() == Qt::LeftToRight);
  if (!(box || frameShape() == QFrame::NoFrame) || !plainText || !pixmap().isNull() || movie() ||
      !picture().isNull()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (box) {
    const QColor ink = palette().windowText().color();
    const QRect r = rect();
    painter.fillRect(r.left(), r.top(), r.width(), 1, ink);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, ink);
    painter.fillRect(r.left(), r.top(), 1, r.height(), ink);
    painter.fillRect(r.right(), r.top(), 1, r.height(), ink);
  }
  if (text().isEmpty()) {
    return;
  }
  QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const int align = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  // QLabel's own indent: half an x inside a frame, unless told otherwise.
  int inset = indent();
  if (inset < 0 && frameWidth() > 0) {
    inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
  }
  if (inset > 0) {
    area.adjust(align & Qt::AlignLeft ? inset : 0, align & Qt::AlignTop ? inset : 0,
                align & Qt::AlignRight ? -inset : 0, align & Qt::AlignBottom ? -inset : 0);
  }
  if (text() != laidText_ || font() != laidFont_ || area != laidRect_ || align != laidAlignment_) {
    // The layout QPainter::drawText makes of one unwrapped line, kept.
    layout_.setText(text());
    layout_.setFont(QFont(font(), this));
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(layoutDirection());
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    line.setLineWidth(0x01000000);
    const qreal top = qCeil(QFontMetricsF(font(), this).leading());
    line.setPosition(QPointF(0, top));
    layout_.endLayout();
    const qreal height = top + line.ascent() + line.descent();
    qreal x = 0, y = 0;
    if (align & Qt::AlignBottom) {
      y = area.height() - height;
    } else if (align & Qt::AlignVCenter) {
      y = (area.height() - height) / 2;
    }
    if (align & Qt::AlignRight) {
      x = area.width() - line.horizontalAdvance();
    } else if (align & Qt::AlignHCenter) {
      x = (area.width() - line.horizontalAdvance()) / 2;
    }
    origin_ = QPointF(area.x() + x, area.y() + y);
    laidText_ = text();
    laidFont_ = font();
    laidRect_ = area;
    laidAlignment_ = align;
  }
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  layout_.draw(&painter, origin_);
}

}  // namespace platform::qt
