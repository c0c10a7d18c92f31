// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_window.h"

#include <QMenuBar>
#include <QResizeEvent>

#include "platform/qt/qt_controls.h"

namespace platform::qt {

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

}  // namespace platform::qt
