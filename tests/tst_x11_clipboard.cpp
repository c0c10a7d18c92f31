// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 clipboard against a real server (started by with_xvfb.sh), with our holder and
// without one.

#include <poll.h>

#include <QProcess>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "fakes.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/xcb_util.h"

using platform::x11::X11Clipboard;

namespace {

using Request = xcb_selection_request_event_t;

// A CLIPBOARD owner on a connection of its own, served by a thread: it answers each request
// with `answer`, or, without one, keeps it until the test answers through put and notify.
class Owner {
 public:
  using Answer = std::function<void(Owner&, const Request&)>;

  explicit Owner(Answer answer = {}) : answer_(std::move(answer)) {
    c_ = xcb_connect(nullptr, nullptr);
    window_ = platform::x11::CreateHiddenWindow(c_);
    clipboard_ = atom("CLIPBOARD");
    xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
    platform::x11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
    owns_ = owner && owner->owner == window_;
    thread_ = std::thread([this] { serve(); });
  }
  ~Owner() {
    stop_ = true;
    thread_.join();
    platform::x11::Disconnect(c_);
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  bool owns() const { return owns_; }
  xcb_atom_t atom(const char* name) { return platform::x11::InternAtom(c_, name); }
  std::vector<Request> requests() {
    // Returns a copy made under the lock, since the serving thread may append at the same time.
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // For a thread that answers while the reader waits: QTRY_* belong to the test's own.
  bool waitForRequests(std::size_t count) {
    // Giving up after five seconds lets the answering thread return, so that the test can still
    // join it and fail normally.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (requests().size() < count) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void flush() { xcb_flush(c_); }
  // Only queues the write; notify or flush sends it. The length counts units of `format` bits: the
  // 6 bytes of "FF8000" are 6 units at format 8, but 6 * 8 / 32 = 1 unit at format 32, so only the
  // first 4 bytes go out. Call it before notify, so that the data is there when the requestor
  // hears of it.
  void put(const Request& request, xcb_atom_t type, std::string_view data, uint8_t format = 8) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type,
                        format, static_cast<uint32_t>(data.size() * 8 / format), data.data());
  }
  // Answers as the request asks; `change` may make the answer name something else.
  void notify(Request request, const std::function<void(Request&)>& change = {}) {
    if (change) {
      change(request);
    }
    platform::x11::AnswerRequest(c_, request, request.property);
    xcb_flush(c_);
  }
  // In the selection protocol an answer that names no property means that the owner cannot deliver
  // this target.
  void refuse(const Request& request) {
    notify(request, [](auto& n) { n.property = XCB_ATOM_NONE; });
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      // The timeout lets the loop look at stop_ when no request comes. It also picks up events
      // that xcb queued while waiting for a reply, as atom() may make it do, for which the
      // descriptor no longer becomes readable.
      poll(&fd, 1, 20);
      while (xcb_generic_event_t* raw = xcb_poll_for_event(c_)) {
        platform::x11::Reply<xcb_generic_event_t> event(raw);
        // The top bit marks events sent by another client rather than the server, so it is masked
        // out before comparing.
        if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST) {
          continue;
        }
        const Request request = *reinterpret_cast<Request*>(event.get());
        {
          // Recorded before it is answered, so an answer that counts requests already finds its
          // own among them. The lock ends with this block because such an answer calls requests(),
          // which locks the same non-recursive mutex.
          std::lock_guard lock(mutex_);
          requests_.push_back(request);
        }
        if (answer_) {
          answer_(*this, request);
        }
      }
    }
  }

  Answer answer_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  bool owns_ = false;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

// Long enough for an answer on a loaded machine. No read here waits it out: an owner whose
// answer must be ignored says afterwards that it has nothing.
constexpr std::chrono::milliseconds kDeadline(1500);

// The one thing wrong with an answer: Time, Property, Selection and Target falsify the
// announcement, Integer and Format32 the data written.
enum class Fault { None, Time, Property, Selection, Target, Integer, Format32 };

}  // namespace

Q_DECLARE_METATYPE(Fault)

class X11ClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void copiedTextIsReadBackAndOutlivesItsWriter() {
    fakes::Clipboard fallback;
    {
      X11Clipboard writer(TINTAR_HOLDER, fallback);
      QVERIFY(writer.clear());
      QVERIFY(writer.setText("FF8000"));
    }
    // An empty fallback shows that the holder took the copy, so the read below does not come from
    // the fallback.
    QVERIFY(fallback.content.empty());
    X11Clipboard reader(TINTAR_HOLDER, fallback);
    const platform::ClipboardText read = reader.text(40);
    QCOMPARE(QString::fromStdString(read.text), "FF8000");

    // Text beyond ASCII and beyond Latin-1 comes back as it went, in UTF-8.
    QVERIFY(reader.setText("Grün €"));
    QCOMPARE(QString::fromStdString(reader.text(40).text), "Grün €");
    QVERIFY(!read.tooLong);

    QVERIFY(reader.setText("RGB(1, 2, 3) = 010203 (Hex)"));
    // The text is 27 bytes long: over a limit of 10, within one of 40. The refused read leaves it
    // in place for the next.
    QVERIFY(reader.text(10).tooLong);
    QCOMPARE(QString::fromStdString(reader.text(40).text), "RGB(1, 2, 3) = 010203 (Hex)");

    // Clearing ends the holder; nothing is left to read.
    QVERIFY(reader.clear());
    // Tried repeatedly because the holder is a process of its own, whose end may show only a
    // little after clear returns.
    QTRY_VERIFY(reader.text(40).text.empty());
  }

  void withoutAHolderTheFallbackTakesTheCopy() {
    fakes::Clipboard fallback;
    X11Clipboard clipboard("/nonexistent/tintar-clipboard", fallback);
    QVERIFY(clipboard.setText("0A00AB"));
    QCOMPARE(QString::fromStdString(fallback.content), "0A00AB");
    QCOMPARE(QString::fromStdString(clipboard.text(40).text), "0A00AB");
    // The clear waits for a write that would replace it; a read meets it.
    QVERIFY(clipboard.clear());
    QVERIFY(clipboard.text(40).text.empty());
    QVERIFY(fallback.content.empty());
  }

  void latin1BecomesUtf8() {
    // The byte FC becomes the two bytes C3 BC. The hex escape ends at the n, which is no hex
    // digit.
    QCOMPARE(QString::fromStdString(platform::x11::Latin1ToUtf8("Gr\xFCn")), "Grün");
  }

  // Each format as an owner offers it (a null text: refused), the best one read.
  void theBestFormatOfferedIsRead_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QString>("read");
    // The three texts differ, so the result tells which format was read.
    QTest::newRow("UTF8_STRING before STRING")
        << QByteArray("Grün €") << QByteArray("Gr\xFCn ?") << QByteArray("Gr?n ?") << "Grün €";
    QTest::newRow("STRING as Latin-1 before text/plain")
        << QByteArray() << QByteArray("Gr\xFCn") << QByteArray("Gr?n") << "Grün";
    QTest::newRow("text/plain last")
        << QByteArray() << QByteArray() << QByteArray("Grün €") << "Grün €";
  }
  void theBestFormatOfferedIsRead() {
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, string);
    QFETCH(QByteArray, plain);
    // The lambda runs on the owner's thread and refers to the three arrays. They are declared
    // before the owner, so its destructor joins the thread while they still exist.
    Owner owner([&](Owner& o, const Request& request) {
      const QByteArray& offered = request.target == XCB_ATOM_STRING         ? string
                                  : request.target == o.atom("UTF8_STRING") ? utf8
                                  : request.target == o.atom("text/plain")  ? plain
                                                                            : QByteArray();
      // Null, not merely empty: QByteArray() stands for a format the owner refuses.
      if (offered.isNull()) {
        o.refuse(request);
        return;
      }
      o.put(request, request.target, offered.toStdString());
      o.notify(request);
    });
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    QTEST(QString::fromStdString(reader.text(40).text), "read");
  }

  // xclip offers what it was given under the target it was told and under STRING alike.
  void utf8TextOfAnotherClientIsReadAsUtf8() {
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write("Grün €");
    xclip.closeWriteChannel();
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    // waitForStarted only says that the process runs; it may take the selection later, so reading
    // is repeated until its text arrives.
    QTRY_COMPARE(QString::fromStdString(reader.text(40).text), "Grün €");
    xclip.kill();
    xclip.waitForFinished();
  }

  void aLateAnswerIsNotTakenForTheNextRequest() {
    Owner owner;
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    // A start-up read that the paste below abandons; its answer comes late.
    reader.beginRead(40);
    // Waiting here makes sure that the abandoned read is requests[0] and the paste requests[1].
    QTRY_COMPARE(owner.requests().size(), std::size_t{1});

    // The late answer comes while the next request waits, written after that one's own and
    // announced just before it.
    std::thread answerBoth([&] {
      if (!owner.waitForRequests(2)) {
        return;
      }
      const auto requests = owner.requests();
      // A reader that took the first announcement for its own, or used one property for both
      // requests, would return 111111.
      owner.put(requests[1], owner.atom("UTF8_STRING"), "222222");
      owner.put(requests[0], owner.atom("UTF8_STRING"), "111111");
      owner.notify(requests[0]);
      owner.notify(requests[1]);
    });
    const std::string read = reader.text(40).text;
    // Joined before the comparison: a failing QCOMPARE returns at once, and destroying a thread
    // that is still joinable ends the program.
    answerBoth.join();
    QCOMPARE(QString::fromStdString(read), "222222");
  }

  void onlyAWholeTextAnswerToThisRequestCounts_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("read");
    QTest::newRow("an ordinary answer") << Fault::None << "FF8000";
    QTest::newRow("another time") << Fault::Time << "";
    QTest::newRow("another property") << Fault::Property << "";
    QTest::newRow("another selection") << Fault::Selection << "";
    QTest::newRow("another target") << Fault::Target << "";
    QTest::newRow("type INTEGER") << Fault::Integer << "";
    QTest::newRow("32-bit data") << Fault::Format32 << "";
  }
  void onlyAWholeTextAnswerToThisRequestCounts() {
    QFETCH(Fault, fault);
    QFETCH(QString, read);
    Owner owner([fault](Owner& o, const Request& request) {
      // Apart from the INTEGER row, the data has the type that was asked for, so no row has more
      // than one fault.
      const xcb_atom_t type =
          fault == Fault::Integer ? xcb_atom_t{XCB_ATOM_INTEGER} : request.target;
      o.put(request, type, "FF8000", fault == Fault::Format32 ? 32 : 8);
      o.notify(request, [&](Request& n) {
        n.time += fault == Fault::Time ? 1 : 0;
        n.property = fault == Fault::Property ? o.atom("ELSEWHERE") : n.property;
        n.selection = fault == Fault::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : n.selection;
        n.target = fault == Fault::Target ? o.atom("TEXT") : n.target;
      });
      // Then nothing after all: a reader that ignored the answer ends here, not at its
      // deadline.
      o.refuse(request);
    });
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    QCOMPARE(QString::fromStdString(reader.text(40).text), read);
  }

  // Every other answer is rewritten, from the first on: taken whole or not at all. The others
  // stand as written and are taken.
  void aRewrittenAnswerIsNeverTaken() {
    Owner owner([](Owner& o, const Request& request) {
      o.put(request, request.target, "123456");
      o.notify(request);
      // The request being answered is already counted. The first makes the size 1, so its answer
      // is rewritten 50 times; the second makes it 2, so its answer stands. In the loop below
      // these are i = 0 and i = 1.
      for (int i = 0; i < (o.requests().size() % 2 == 1 ? 50 : 0); ++i) {
        o.put(request, request.target, "999999");
        // Sent one by one, so that a rewrite can fall between the announcement and the reader's
        // fetching of the property.
        o.flush();
      }
    });
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    for (int i = 0; i < 20; ++i) {
      const std::string read = reader.text(40).text;
      if (i % 2 == 1) {
        QCOMPARE(QString::fromStdString(read), "123456");
      } else {
        QVERIFY2(read.empty() || read == "123456", read.c_str());
      }
    }
    // One request for each read. A second try within a read would shift which answers are
    // rewritten, and the odd and even cases above would no longer fit.
    QCOMPARE(owner.requests().size(), std::size_t{20});
  }

  void theStartUpReadAnswersFromTheEventLoop() {
    Owner owner;
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    reader.beginRead(40);
    std::optional<platform::ClipboardText> got;
    reader.textWhenReady(40, [&](platform::ClipboardText read) { got = std::move(read); });
    QVERIFY(!got);
    // A time left means that a read is still open; once the answer has been delivered there is
    // none, as the last check shows.
    QVERIFY(reader.timeLeft());
    QVERIFY(reader.fileDescriptor() >= 0);
    QTRY_COMPARE(owner.requests().size(), std::size_t{1});
    // Only the start-up read was sent: textWhenReady took over the one beginRead began.
    reader.readAvailable();
    QCOMPARE(owner.requests().size(), std::size_t{1});
    QVERIFY(!got);

    const Request request = owner.requests()[0];
    owner.put(request, owner.atom("UTF8_STRING"), "FF8000");
    owner.notify(request);
    // The test plays the event loop: each attempt first lets the reader take in what has arrived,
    // then looks for the result.
    QTRY_VERIFY((reader.readAvailable(), got.has_value()));
    QCOMPARE(QString::fromStdString(got->text), "FF8000");
    QVERIFY(!reader.timeLeft());
  }

  void aStartUpReadNobodyAnswersEndsAtItsDeadline() {
    Owner owner;
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, std::chrono::milliseconds(100));
    std::optional<platform::ClipboardText> got;
    reader.textWhenReady(40, [&](platform::ClipboardText read) { got = std::move(read); });
    QVERIFY(!got);
    // No answer ever comes, so it is readAvailable, called again after the 100 ms have passed,
    // that ends the read and hands over an empty text.
    QTRY_VERIFY((reader.readAvailable(), got.has_value()));
    QVERIFY(got->text.empty());
    QVERIFY(!got->tooLong);
  }

  void aPasteMeanwhileEndsTheStartUpRead() {
    Owner owner;
    QVERIFY(owner.owns());
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    std::optional<platform::ClipboardText> got;
    reader.textWhenReady(40, [&](platform::ClipboardText read) { got = std::move(read); });
    QTRY_COMPARE(owner.requests().size(), std::size_t{1});
    const Request startUp = owner.requests()[0];

    std::thread answerPaste([&] {
      if (!owner.waitForRequests(2)) {
        return;
      }
      // The start-up read's answer is sent first, so the paste meets it while waiting for its own.
      owner.put(startUp, owner.atom("UTF8_STRING"), "111111");
      owner.notify(startUp);
      const Request paste = owner.requests()[1];
      owner.put(paste, owner.atom("UTF8_STRING"), "222222");
      owner.notify(paste);
    });
    const std::string read = reader.text(40).text;
    answerPaste.join();
    QCOMPARE(QString::fromStdString(read), "222222");
    // The paste has ended the start-up read by calling back with an empty text. Reading on
    // afterwards must not bring the late 111111 to that callback.
    QVERIFY(got);
    QVERIFY(got->text.empty());
    reader.readAvailable();
    QVERIFY(got->text.empty());
  }

  void withNobodyOwningTheStartUpReadAnswersAtOnce() {
    fakes::Clipboard fallback;
    X11Clipboard reader("", fallback, kDeadline);
    std::optional<platform::ClipboardText> got;
    reader.textWhenReady(40, [&](platform::ClipboardText read) { got = std::move(read); });
    // Checked without waiting: with no owner to ask, the callback runs before textWhenReady
    // returns.
    QVERIFY(got);
    QVERIFY(got->text.empty());
  }
};

QTEST_GUILESS_MAIN(X11ClipboardTest)
#include "tst_x11_clipboard.moc"
