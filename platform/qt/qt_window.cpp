// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_window.h"

#include <xcb/xcb.h>

#include <qpa/qplatformscreen.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QtMath>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/qt/qt_controls.h"
#include "platform/x11/xcb_util.h"

namespace platform::qt {

namespace {
// A window manager that ignores the size hints may also ignore a request while its own drag
// lasts, and then send no word when the drag ends. Ask again for a while after its last word.
constexpr int kRecheckMs = 250;
constexpr int kRechecks = 20;
// How long a new place must stand, in the normal state and size, before it is the window's.
constexpr int kSettleMs = 500;

// Where `window`, framed by `frame`, goes to lie wholly in `room`: moved as little as it
// takes, or not at all.
QPoint Fit(const QRect& window, const QMargins& frame, const QRect& room) {
  const QRect outer = window.marginsAdded(frame);
  QPoint shift;
  if (outer.right() > room.right()) {
    shift.rx() = room.right() - outer.right();
  }
  if (outer.left() + shift.x() < room.left()) {
    shift.rx() = room.left() - outer.left();
  }
  if (outer.bottom() > room.bottom()) {
    shift.ry() = room.bottom() - outer.bottom();
  }
  if (outer.top() + shift.y() < room.top()) {
    shift.ry() = room.top() - outer.top();
  }
  return window.topLeft() + shift;
}

// How the window keeps its place on X11. It starts Unplaced; the first place it is shown
// at in the normal state and its pinned size is its home. Where the program asks for a start
// place, that place is checked against the screen and the frame once the window manager
// tells the frame (FitPending until the window has been seen at a place, then Fitting),
// and moved just far enough to fit (MovingToFit) if it does not. At Home it follows where
// the user moves it; after the window manager has let go of full screen or maximized, it
// goes back (Returning).
enum class Placing { Unplaced, FitPending, Fitting, MovingToFit, Home, Returning };

enum class PlaceEvent {
  StartAsked,  // the window is made, with a start place, and its frame asked for
  HomeTaken,   // it stands normal at its pinned size where it has no home yet, or is fitting
  FitMoves,    // the start place does not fit: home moves to where it does
  FitHolds,    // the start place fits, the frame known
  Arrived,     // it stands at home again
  Enlarged,    // the window manager made it full screen or maximized, or let go of that
  GaveUp,      // the rechecks ran out with the window not where it was asked to be
};

// Every transition, by the event that causes it; any other pair leaves the state as it is.
Placing Next(Placing now, PlaceEvent event) {
  switch (event) {
    case PlaceEvent::StartAsked:
      return now == Placing::Unplaced ? Placing::FitPending : now;
    case PlaceEvent::HomeTaken:
      return now == Placing::Unplaced     ? Placing::Home
             : now == Placing::FitPending ? Placing::Fitting
                                          : now;
    case PlaceEvent::FitMoves:
      return now == Placing::Fitting ? Placing::MovingToFit : now;
    case PlaceEvent::FitHolds:
      return now == Placing::Fitting ? Placing::Home : now;
    case PlaceEvent::Arrived:
      return now == Placing::MovingToFit ? Placing::Fitting
             : now == Placing::Returning ? Placing::Home
                                         : now;
    case PlaceEvent::Enlarged:
      return now == Placing::Fitting ? Placing::MovingToFit
             : now == Placing::Home  ? Placing::Returning
                                     : now;
    case PlaceEvent::GaveUp:
      return now == Placing::FitPending ? Placing::Unplaced
             : now == Placing::Unplaced ? now
                                        : Placing::Home;
  }
  return now;
}

}  // namespace

// The window as the X server has it, in device pixels, and what the window asks of the
// server directly, past Qt's idea of the window.
struct QtWindow::X11 {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  xcb_window_t window = 0;
  xcb_atom_t state = 0, fullScreen = 0, maximizedVert = 0, maximizedHorz = 0, extents = 0,
             requestExtents = 0;

  // What the server has said: the window is mapped, and its client area on the screen.
  // The rest of what the server says (full screen or maximized) is `enlarged` below.
  bool mapped = false;
  QRect server;
  // Where the window belongs: the start place, then wherever it is moved while normal.
  QPoint home;
  Placing placing = Placing::Unplaced;
  bool hasHome() const { return placing != Placing::Unplaced && placing != Placing::FitPending; }
  // The start place still waits for the frame's extents to be checked against the screen.
  bool fitting() const {
    return placing == Placing::FitPending || placing == Placing::Fitting ||
           placing == Placing::MovingToFit;
  }
  // On its way home: to the fitted start place, or back after the window manager moved it
  // for a state it has now left.
  bool restoring() const {
    return placing == Placing::MovingToFit || placing == Placing::Returning;
  }
  void on(PlaceEvent event) { placing = Next(placing, event); }
  // The server says the window is full screen or maximized.
  bool enlarged = false;

  // Any of the states in which the window manager sizes the window itself.
  bool readEnlarged() const {
    platform::x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->format != 32) {
      return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
      if (atoms[i] == fullScreen || atoms[i] == maximizedVert || atoms[i] == maximizedHorz) {
        return true;
      }
    }
    return false;
  }

  bool readGeometry() {
    platform::x11::Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    platform::x11::Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!size || !place) {
      return false;
    }
    server = QRect(place->dst_x, place->dst_y, size->width, size->height);
    return true;
  }

  // Left, top, right, bottom, once the window manager has told them.
  std::optional<QMargins> declaredFrame() const {
    platform::x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
      return std::nullopt;
    }
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
  }

  // The frame as the top-level window that holds the client area, borders included, shows
  // it around `server`; none while that window does not yet hold it, as in a frame the window
  // manager has still to size.
  std::optional<QMargins> measuredFrame() const {
    xcb_window_t top = window;
    for (;;) {
      platform::x11::Reply<xcb_query_tree_reply_t> tree(
          xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
      if (!tree) {
        return std::nullopt;
      }
      if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) {
        break;
      }
      top = tree->parent;
    }
    platform::x11::Reply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!outer) {
      return std::nullopt;
    }
    const int border = 2 * outer->border_width;
    const QRect frame(outer->x, outer->y, outer->width + border, outer->height + border);
    const QMargins margins(server.left() - frame.left(), server.top() - frame.top(),
                           frame.right() - server.right(), frame.bottom() - server.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) {
      return std::nullopt;
    }
    return margins;
  }

  // Not every window manager tells its frame, nor tells it truly: where it tells none, or
  // none at all around a frame that is there, the frame is measured.
  std::optional<QMargins> frame(const std::optional<QMargins>& measured) const {
    const std::optional<QMargins> declared = declaredFrame();
    if (measured && !measured->isNull() && (!declared || declared->isNull())) {
      return measured;
    }
    return declared;
  }

  void send(xcb_atom_t type, uint32_t a, uint32_t b, uint32_t d) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = a;
    event.data.data32[1] = b;
    event.data.data32[2] = d;
    event.data.data32[3] = 1;  // from an application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
  }

  void leaveEnlarged() const {
    constexpr uint32_t kRemove = 0;
    send(state, kRemove, fullScreen, 0);
    send(state, kRemove, maximizedVert, maximizedHorz);
  }

  void configure(std::optional<QPoint> place, QSize size) const {
    uint32_t values[4];
    uint16_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    int n = 0;
    if (place) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values[n++] = static_cast<uint32_t>(place->x());
      values[n++] = static_cast<uint32_t>(place->y());
    }
    values[n++] = static_cast<uint32_t>(size.width());
    values[n++] = static_cast<uint32_t>(size.height());
    xcb_configure_window(c, window, mask, values);
    xcb_flush(c);
  }
};

namespace {

qreal Ratio(const QWindow* window) {
  return window ? window->devicePixelRatio() : 1.0;
}

// The screen's available area in device pixels, as the window system has it: Qt rounds the
// logical area, and scaled back it can reach a pixel past the screen.
QRect DeviceRoom(const QScreen* screen) {
  return screen && screen->handle() ? screen->handle()->availableGeometry() : QRect();
}

// Where the window asked for at `wanted`, in logical pixels, goes to lie wholly in the
// screen's room with its `frame` of device pixels: fitted in device pixels, and taken back to
// logical ones rounded towards the room, since Qt rounds each way when it scales.
QPoint FitLogical(const QRect& wanted, const QMargins& frame, const QScreen& screen) {
  const QRect room = DeviceRoom(&screen);
  if (!room.isValid()) {
    return wanted.topLeft();
  }
  const qreal ratio = screen.devicePixelRatio();
  // Qt keeps each screen's origin unscaled.
  const QPoint origin = screen.geometry().topLeft();
  const QRect device(origin + (wanted.topLeft() - origin) * ratio, wanted.size() * ratio);
  const QPoint fitted = Fit(device, frame, room);
  const auto back = [ratio](int logical, int from, int to, int base) {
    if (to == from) {
      return logical;
    }
    const qreal exact = base + (to - base) / ratio;
    return to < from ? qFloor(exact) : qCeil(exact);
  };
  return QPoint(back(wanted.x(), device.x(), fitted.x(), origin.x()),
                back(wanted.y(), device.y(), fitted.y(), origin.y()));
}

}  // namespace

class QtWindow::Reports : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Reports(QtWindow& owner) : owner_(owner) {}

  // On the QWindow, unlike on the widget, a resize arrives only from the window system.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == owner_.watched_) {
      owner_.reported_ = static_cast<QResizeEvent*>(event)->size();
      owner_.rechecksLeft_ = kRechecks;
    } else if (event->type() == QEvent::WindowStateChange && watched == owner_.watched_ &&
               !owner_.x11_) {
      // Elsewhere than on X11 the window system's state is Qt's. Once Qt has taken it in.
      QTimer::singleShot(0, &owner_.recheck_, [this] { owner_.leaveEnlarged(); });
    }
    return false;
  }

  // Qt reads _NET_WM_STATE only when it changes, not when it is deleted, and reports a
  // geometry only when it differs from the one it asked for.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    X11* x = owner_.x11_.get();
    if (!x || !x->window || type != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == x->window && notify->atom == x->state) {
          owner_.stateChanged();
        } else if (notify->window == x->window && notify->atom == x->extents) {
          owner_.extentsChanged();
        }
        break;
      }
      case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == x->window) {
          owner_.serverChanged(false);
        }
        break;
      case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == x->window) {
          x->mapped = true;
          owner_.rechecksLeft_ = kRechecks;
          owner_.serverChanged(true);
        }
        break;
      case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == x->window) {
          x->mapped = false;
        }
        break;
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
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] { settled(); });
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->connection()) {
    x11_ = std::make_unique<X11>();
    X11& x = *x11_;
    x.c = x11->connection();
    x.root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    using platform::x11::InternAtom;
    x.state = InternAtom(x.c, "_NET_WM_STATE");
    x.fullScreen = InternAtom(x.c, "_NET_WM_STATE_FULLSCREEN");
    x.maximizedVert = InternAtom(x.c, "_NET_WM_STATE_MAXIMIZED_VERT");
    x.maximizedHorz = InternAtom(x.c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    x.extents = InternAtom(x.c, "_NET_FRAME_EXTENTS");
    x.requestExtents = InternAtom(x.c, "_NET_REQUEST_FRAME_EXTENTS");
    qGuiApp->installNativeEventFilter(reports_.get());
  }
}

QtWindow::~QtWindow() {
  if (x11_ && qGuiApp) {
    qGuiApp->removeNativeEventFilter(reports_.get());
  }
}

void QtWindow::setCaption(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

WindowState QtWindow::state() const {
  const Qt::WindowStates states = window_->windowState();
  if (states & Qt::WindowMinimized) {
    return WindowState::Minimized;
  }
  // Qt keeps the last state it read, even once the window manager has deleted it.
  const bool enlarged =
      mapped() ? x11_->enlarged : bool(states & (Qt::WindowMaximized | Qt::WindowFullScreen));
  return enlarged ? WindowState::Maximized : WindowState::Normal;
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

void QtWindow::setPlace(QPoint place) {
  place_ = place;
  QMargins frame;
  if (x11_ && x11_->window) {
    // Not yet in a frame: only the window manager's word tells it.
    frame = x11_->declaredFrame().value_or(QMargins());
  }
  const QScreen* screen = QGuiApplication::screenAt(place);
  if (!screen) {
    screen = QGuiApplication::primaryScreen();
  }
  const QRect wanted(place, window_->size());
  window_->setGeometry(screen ? QRect(FitLogical(wanted, frame, *screen), wanted.size()) : wanted);
  if (x11_ && !x11_->window) {
    // Made now, so that the window manager can tell its frame before the window maps.
    window_->winId();
    watchReports();
    if (x11_->window) {
      x11_->on(PlaceEvent::StartAsked);
      x11_->send(x11_->requestExtents, 0, 0, 0);
    }
  }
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
    if (x11_) {
      x11_->window = static_cast<xcb_window_t>(handle->winId());
      x11_->mapped = false;
    }
  }
}

bool QtWindow::mapped() const {
  return x11_ && x11_->window && x11_->mapped && watched_;
}

void QtWindow::serverChanged(bool always) {
  if (!mapped()) {
    return;
  }
  X11& x = *x11_;
  // A window manager that refuses a request says so in a notice of the geometry it keeps;
  // answering each would never end.
  const QRect before = x.server;
  if (!x.readGeometry() || (!always && x.server == before)) {
    return;
  }
  const std::optional<QMargins> measured =
      x.fitting() ? x.measuredFrame() : std::optional<QMargins>();
  if (x.fitting() && !measured) {
    // Mapped in a frame still to be sized and placed: neither its place nor its frame is
    // the window's yet. The next notice, or the next check, looks again.
    x.server = QRect();
    if (!recheck_.isActive()) {
      recheck_.start();
    }
    return;
  }
  rechecksLeft_ = kRechecks;
  // The window manager may move the window before it sets the state it moved it for.
  x.enlarged = x.readEnlarged();
  const QSize pinned = pinned_ * Ratio(watched_);
  if (x.restoring() && x.server == QRect(x.home, pinned)) {
    x.on(PlaceEvent::Arrived);
  }
  if (!x.enlarged && !x.restoring() && x.server.size() == pinned) {
    if (!x.hasHome() || x.fitting()) {
      x.home = x.server.topLeft();
      x.on(PlaceEvent::HomeTaken);
    } else if (x.server.topLeft() != x.home) {
      // A window manager may move the window a moment before it tells the state it moves
      // it for: a new place counts once it has stood a while.
      settle_.start();
    }
    const QRect room = DeviceRoom(watched_->screen());
    if (x.fitting() && room.isValid()) {
      const std::optional<QMargins> frame = x.frame(measured);
      const QPoint fitted = Fit(x.server, frame.value_or(QMargins()), room);
      if (fitted != x.home) {
        x.home = fitted;
        x.on(PlaceEvent::FitMoves);
      } else if (frame) {
        x.on(PlaceEvent::FitHolds);
      }
    }
  }
  request();
}

void QtWindow::settled() {
  if (!mapped() || !x11_->readGeometry()) {
    return;
  }
  X11& x = *x11_;
  x.enlarged = x.readEnlarged();
  if (!x.enlarged && !x.restoring() && x.server.size() == pinned_ * Ratio(watched_)) {
    x.home = x.server.topLeft();
    x.on(PlaceEvent::HomeTaken);
  }
}

void QtWindow::stateChanged() {
  if (!mapped()) {
    return;
  }
  X11& x = *x11_;
  const bool was = x.enlarged;
  x.enlarged = x.readEnlarged();
  if (x.enlarged) {
    settle_.stop();
    x.leaveEnlarged();
  }
  if (x.enlarged || was) {
    x.on(PlaceEvent::Enlarged);
    // A window manager may put the window back before it takes the state away: then no
    // notice of a new place follows, and a window that went on returning would take the
    // user's next move for one to undo.
    if (!x.enlarged && x.readGeometry() && x.server == QRect(x.home, pinned_ * Ratio(watched_))) {
      x.on(PlaceEvent::Arrived);
    }
    rechecksLeft_ = kRechecks;
    request();
  }
  // Once Qt has read the change itself: where the window manager deleted the state, Qt
  // still believes it, and would set it again at the next map.
  QTimer::singleShot(0, &recheck_, [this] {
    if (mapped() && !x11_->enlarged) {
      leaveEnlarged();
    }
  });
}

void QtWindow::leaveEnlarged() {
  const Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (window_->windowState() & enlarged) {
    window_->setWindowState(window_->windowState() & ~enlarged);
  }
}

void QtWindow::extentsChanged() {
  if (!x11_->fitting()) {
    return;
  }
  if (mapped()) {
    serverChanged(true);
  } else {
    // Not yet on the screen: Qt still places it. From the place asked for, not from Qt's
    // geometry, which a window manager's synthetic notice of the frame may have moved.
    setPlace(place_);
  }
}

void QtWindow::request() {
  if (mapped()) {
    // Straight to the server: Qt skips a request for the size it last asked for, and would
    // take a refused size for the window's own, leaving the room it has unpainted.
    X11& x = *x11_;
    const QSize pinned = pinned_ * Ratio(watched_);
    const bool move = x.restoring() && x.server.topLeft() != x.home;
    if (x.server.size() == pinned && !move) {
      return;
    }
    x.configure(move ? std::optional<QPoint>(x.home) : std::nullopt, pinned);
  } else {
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
  }
  if (!recheck_.isActive()) {
    recheck_.start();
  }
}

void QtWindow::recheck() {
  if (rechecksLeft_ <= 0) {
    if (x11_) {
      x11_->on(PlaceEvent::GaveUp);
    }
    return;
  }
  --rechecksLeft_;
  if (mapped()) {
    X11& x = *x11_;
    if (x.fitting() && !x.server.isValid()) {
      // A frame may be sized without a notice to the window inside it.
      serverChanged(true);
      if (!x.server.isValid()) {
        return;
      }
    }
    x.enlarged = x.readEnlarged();
    if (x.enlarged) {
      x.leaveEnlarged();
    }
    request();
    if ((x.fitting() || x.restoring()) && !recheck_.isActive()) {
      recheck_.start();
    }
  } else if (state() == WindowState::Normal) {
    request();
  }
}

}  // namespace platform::qt
