// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/event_loop_clipboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <qguiapplication_platform.h>
#else
#include <qpa/qplatformnativeinterface.h>
#endif

#include <qpa/qwindowsysteminterface.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>
#include <cstring>
#include <typeinfo>
#include <variant>

#include "platform/wayland/bounded_read.h"
#include "platform/wayland/text_types.h"

namespace QtWaylandClient {
// What Qt's clipboard data holds first, the offer and its types, the same in Qt 6.4 and 6.8
// (qwaylanddataoffer_p.h, which Debian 12 does not ship).
class QWaylandAbstractDataOffer {
 public:
  virtual void startReceiving(const QString& mimeType, int fd) = 0;
  virtual QMimeData* mimeData() = 0;
  virtual ~QWaylandAbstractDataOffer() = default;
};
}  // namespace QtWaylandClient

namespace platform::wayland {
namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
QNativeInterface::QWaylandApplication* QtWayland() {
  return qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
}
wl_display* QtDisplay() {
  return QtWayland() ? QtWayland()->display() : nullptr;
}
// The serial of the input Qt saw last; it leaves out the focus, which the clipboard follows
// itself.
uint32_t QtSerial() {
  return QtWayland() ? QtWayland()->lastInputSerial() : 0;
}
#else
// Qt 6.4 has no public interface for these.
wl_display* QtDisplay() {
  auto* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                : nullptr;
}
uint32_t QtSerial() {
  auto* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<uint32_t>(
                      reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")))
                : 0;
}
#endif

// The one bound on a read: a source that writes late or never holds nothing up longer.
constexpr std::chrono::milliseconds kReadDeadline{300};

// The offer behind Qt's clipboard data, where that data is another client's selection. Qt
// keeps exactly one data device per seat, the one the compositor expects: weston, for one,
// sends the selection only through the data device it last made an offer for, which is
// Qt's. Checked by the data's type, so that no other data is taken for an offer.
// The types come as the offer listed them: Qt 6.8's formats() folds the UTF-8 type into
// text/plain, so that a read through it could not tell the two apart.
struct Offer {
  QtWaylandClient::QWaylandAbstractDataOffer* offer = nullptr;
  QStringList types;
};
// Read only on a Qt whose layout of these members is known: elsewhere the pointers could
// be anything, and the paste goes through Qt's own clipboard instead.
bool LayoutKnown() {
  static const bool known = [] {
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(qVersion()));
    return running >= QVersionNumber(6, 4) && running < QVersionNumber(6, 9);
  }();
  return known;
}

Offer OfferOf(const QMimeData* data) {
  if (!data || !LayoutKnown() ||
      std::strcmp(typeid(*data).name(), "N15QtWaylandClient16QWaylandMimeDataE") != 0) {
    return {};
  }
  // QWaylandMimeData's own members follow QMimeData's: the offer, then the types it lists.
  // Read as members at their places, since the class itself is private to Qt.
  const char* members = reinterpret_cast<const char*>(data) + sizeof(QMimeData);
  QtWaylandClient::QWaylandAbstractDataOffer* offer = nullptr;
  std::memcpy(&offer, members, sizeof offer);
  if (!offer || offer->mimeData() != data) {
    return {};
  }
  return {offer, *reinterpret_cast<const QStringList*>(members + sizeof offer)};
}

ClipboardText Bounded(const std::string& text, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    return {{}, true};
  }
  return {text, false};
}

// A read's start: the text at once, or the pipe the source writes it into.
std::variant<ClipboardText, int> StartRead(std::size_t maxBytes, const std::string* own) {
  if (own) {
    return Bounded(*own, maxBytes);
  }
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  const auto [offer, types] = OfferOf(data);
  if (!offer) {
    // Nothing, or the program's own copy, which Qt keeps in memory.
    if (!data || !data->hasText()) {
      return ClipboardText{};
    }
    return Bounded(data->text().toStdString(), maxBytes);
  }
  const char* type = types.contains(QLatin1String(kUtf8Text))    ? kUtf8Text
                     : types.contains(QLatin1String(kPlainText)) ? kPlainText
                                                                 : nullptr;
  int pipe[2];
  if (!type || pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return ClipboardText{};
  }
  offer->startReceiving(QLatin1String(type), pipe[1]);
  close(pipe[1]);
  return pipe[0];
}

}  // namespace

// One read answered from the event loop: as the pipe fills, or empty at the deadline.
class PendingRead {
 public:
  PendingRead(int fd, std::size_t maxBytes, std::chrono::milliseconds deadline,
              std::function<void(ClipboardText)> done, std::function<void()> finished)
      : fd_(fd),
        maxBytes_(maxBytes),
        done_(std::move(done)),
        finished_(std::move(finished)),
        notifier_(fd, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { step(); });
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] { end({}); });
    deadline_.start(deadline);
  }
  ~PendingRead() { close(fd_); }
  PendingRead(const PendingRead&) = delete;
  PendingRead& operator=(const PendingRead&) = delete;

 private:
  void step() {
    if (auto read = ReadAvailable(fd_, maxBytes_, got_)) {
      end(std::move(*read));
    }
  }
  void end(ClipboardText text) {
    notifier_.setEnabled(false);
    deadline_.stop();
    // Whatever `done` does, this read is over; it is deleted from the event loop.
    auto done = std::move(done_);
    QTimer::singleShot(0, qApp, finished_);
    done(std::move(text));
  }

  int fd_;
  std::size_t maxBytes_;
  std::string got_;
  std::function<void(ClipboardText)> done_;
  std::function<void()> finished_;
  QSocketNotifier notifier_;
  QTimer deadline_;
};

std::unique_ptr<EventLoopClipboard> EventLoopClipboard::OnQtsConnection(std::string holder) {
  wl_display* display = QtDisplay();
  return display ? std::make_unique<EventLoopClipboard>(display, std::move(holder)) : nullptr;
}

EventLoopClipboard::EventLoopClipboard(wl_display* display, std::string holder)
    : WaylandClipboard(display, std::move(holder), qt_), copy_([this] { stepCopyNow(); }) {
  // The compositor shows a client the selection once it has the keyboard focus.
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context_,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) {
                       activated();
                     }
                   });
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &context_,
                   [this](QWindow* window) {
                     if (!window) {
                       keepActive();
                     }
                   });
}

// Qt takes a window's activation back and gives it again after a round trip, and compares
// with the focus window it has taken in so far: where the keyboard leaves the window and
// comes back before Qt has taken in the leave (another client's surface had it for a
// moment, as wl-paste's has on weston), the leave comes in last and the window stays
// inactive while it has the keyboard, with its shortcuts and its menu bar's keys dead.
// Once the keyboard is still here when Qt says no window has the focus, the window that
// had it gets it back.
void EventLoopClipboard::keepActive() {
  if (!keyboardFocused()) {
    return;
  }
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->type() == Qt::Window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
      QWindowSystemInterface::handleFocusWindowChanged(window, Qt::ActiveWindowFocusReason);
#else
      QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
#endif
      return;
    }
  }
}

EventLoopClipboard::~EventLoopClipboard() = default;

bool EventLoopClipboard::setText(const std::string& text) {
  if (const uint32_t serial = QtSerial()) {
    sawSerial(serial);
  }
  const bool set = WaylandClipboard::setText(text);
  watchCopy();
  return set;
}

bool EventLoopClipboard::clear() {
  const bool cleared = WaylandClipboard::clear();
  watchCopy();
  return cleared;
}

void EventLoopClipboard::settleCopyNow() {
  settleCopy();
  watchCopy();
}

ClipboardText EventLoopClipboard::text(std::size_t maxBytes) {
  const auto deadline = Clock::now() + kReadDeadline;
  auto started = StartRead(maxBytes, ownSelection());
  if (auto* text = std::get_if<ClipboardText>(&started)) {
    return std::move(*text);
  }
  const int fd = std::get<int>(started);
  ClipboardText read = ReadBounded(fd, maxBytes, deadline);
  close(fd);
  return read;
}

void EventLoopClipboard::textWhenReady(std::size_t maxBytes,
                                       std::function<void(ClipboardText)> done) {
  if (!activated_) {
    waiting_.emplace_back(maxBytes, std::move(done));
    return;
  }
  auto started = StartRead(maxBytes, ownSelection());
  if (auto* text = std::get_if<ClipboardText>(&started)) {
    done(std::move(*text));
    return;
  }
  auto at = reads_.emplace(reads_.end());
  *at = std::make_unique<PendingRead>(std::get<int>(started), maxBytes, kReadDeadline,
                                      std::move(done), [this, at] { reads_.erase(at); });
}

void EventLoopClipboard::whenOwnCopyLost(std::function<void()> lost) {
  if (!fallbackHolds()) {
    whenCopyLost(std::move(lost));
    return;
  }
  // Qt's clipboard reports changes of its own too: only the loss counts.
  QClipboard* qt = QGuiApplication::clipboard();
  if (!qt->ownsClipboard()) {
    lost();
    return;
  }
  QObject::connect(qt, &QClipboard::dataChanged, &context_, [qt, lost] {
    if (!qt->ownsClipboard()) {
      lost();
    }
  });
}

bool EventLoopClipboard::fallbackStillHolds() const {
  return QGuiApplication::clipboard()->ownsClipboard();
}

void EventLoopClipboard::stepCopyNow() {
  stepCopy();
  watchCopy();
}

// Follows a copy's handshake: its socket, then the end of the process that detaches.
void EventLoopClipboard::watchCopy() {
  copy_.follow(copyDescriptor(), copyTimeLeft());
}

void EventLoopClipboard::activated() {
  if (activated_) {
    return;
  }
  activated_ = true;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [maxBytes, done] : waiting) {
    textWhenReady(maxBytes, std::move(done));
  }
}

}  // namespace platform::wayland
