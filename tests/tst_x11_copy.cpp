// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The write side of the X11 clipboard against a real server (started by with_xvfb.sh):
// the holder as it should be, and helpers that cannot hold a copy.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <future>

#include "fakes.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/xcb_util.h"

using platform::x11::X11Clipboard;

namespace {

// A connection of the test's own, to look at the selection as another client sees it.
class Observer {
 public:
  Observer() : c_(xcb_connect(nullptr, nullptr)) {}
  ~Observer() { platform::x11::Disconnect(c_); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  xcb_window_t owner() {
    using platform::x11::Reply;
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        c_, xcb_get_selection_owner(c_, platform::x11::InternAtom(c_, "CLIPBOARD")), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
  }
  // The process that the owner's window names, or 0.
  pid_t ownerPid() {
    using platform::x11::Reply;
    const xcb_atom_t atom = platform::x11::InternAtom(c_, "_NET_WM_PID");
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, owner(), atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
      return 0;
    }
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
  }
  // The owner's answer to `target` as the type it names and its bytes; empty on a refusal.
  std::pair<QByteArray, QByteArray> convert(const char* target) {
    using platform::x11::Reply;
    const xcb_window_t window = platform::x11::CreateHiddenWindow(c_);
    const xcb_atom_t property = platform::x11::InternAtom(c_, "TINTAR_TEST");
    xcb_convert_selection(c_, window, platform::x11::InternAtom(c_, "CLIPBOARD"),
                          platform::x11::InternAtom(c_, target), property, XCB_CURRENT_TIME);
    xcb_flush(c_);
    const auto notified = platform::x11::WaitForEvent(
        c_, platform::Clock::now() + std::chrono::seconds(10), [](const xcb_generic_event_t& e) {
          return (e.response_type & ~0x80) == XCB_SELECTION_NOTIFY;
        });
    if (!notified ||
        reinterpret_cast<xcb_selection_notify_event_t*>(notified.get())->property != property) {
      return {};
    }
    Reply<xcb_get_property_reply_t> answer(xcb_get_property_reply(
        c_, xcb_get_property(c_, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!answer) {
      return {};
    }
    Reply<xcb_get_atom_name_reply_t> type(
        xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, answer->type), nullptr));
    if (!type) {
      return {};
    }
    return {
        QByteArray(xcb_get_atom_name_name(type.get()), xcb_get_atom_name_name_length(type.get())),
        QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())),
                   xcb_get_property_value_length(answer.get()))};
  }

 private:
  xcb_connection_t* c_;
};

QByteArray Paste(const char* target) {
  QProcess xclip;
  xclip.start("xclip", {"-o", "-selection", "clipboard", "-t", target});
  if (!xclip.waitForFinished(10000)) {
    xclip.kill();
    xclip.waitForFinished();
    return "(xclip timed out)";
  }
  return xclip.readAllStandardOutput();
}

void WriteScript(const QString& path, const QByteArray& body, bool executable = true) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + body + "\n");
  file.close();
  if (executable) {
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
}

}  // namespace

class X11CopyTest : public QObject {
  Q_OBJECT

 private slots:
  void theHolderOwnsTheClipboardWhenSetTextReturns() {
    fakes::Clipboard fallback;
    X11Clipboard clipboard(TINTAR_HOLDER, fallback);
    Observer observer;
    const xcb_window_t before = observer.owner();
    clipboard.clear();
    QVERIFY(clipboard.setText("0A00AB"));
    // No waiting: whoever pastes right after Copy must get the new text.
    QVERIFY(observer.owner() != before);
    const pid_t holder = observer.ownerPid();
    QVERIFY(holder > 0 && holder != getpid());
    QCOMPARE(Paste("UTF8_STRING"), "0A00AB");
    QVERIFY(fallback.content.empty());

    // It keeps no folder busy and no descriptor but its X connection.
    const QString proc = QStringLiteral("/proc/%1/").arg(holder);
    QCOMPARE(QFileInfo(proc + "cwd").symLinkTarget(), "/");
    const QStringList fds = QDir(proc + "fd").entryList(QDir::Files | QDir::System);
    QCOMPARE(fds.size(), 4);
    for (const char* fd : {"0", "1", "2"}) {
      QCOMPARE(QFileInfo(proc + "fd/" + fd).symLinkTarget(), "/dev/null");
    }
  }

  void theHolderServesStringAsLatin1() {
    fakes::Clipboard fallback;
    X11Clipboard clipboard(TINTAR_HOLDER, fallback);
    QVERIFY(
        clipboard.setText("Gr\xC3\xBCn \x80"
                          "ABCD \xE2\x82\xAC"));
    QCOMPARE(Paste("STRING"), "Gr\xFCn ?ABCD ?");
    QCOMPARE(Paste("UTF8_STRING"),
             "Gr\xC3\xBCn \x80"
             "ABCD \xE2\x82\xAC");
  }

  // Each text target in the type that says how its bytes are encoded.
  void theHolderAnswersEachTargetInItsType_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("text");
    const QByteArray utf8 = "Grün €";
    const QByteArray latin1 = "Gr\xFCn ?";
    QTest::newRow("UTF8_STRING") << QByteArray("UTF8_STRING") << QByteArray("UTF8_STRING") << utf8;
    QTest::newRow("text/plain;charset=utf-8")
        << QByteArray("text/plain;charset=utf-8") << QByteArray("text/plain;charset=utf-8") << utf8;
    QTest::newRow("STRING") << QByteArray("STRING") << QByteArray("STRING") << latin1;
    QTest::newRow("TEXT") << QByteArray("TEXT") << QByteArray("STRING") << latin1;
    QTest::newRow("text/plain") << QByteArray("text/plain") << QByteArray("text/plain") << latin1;
  }
  void theHolderAnswersEachTargetInItsType() {
    QFETCH(QByteArray, target);
    fakes::Clipboard fallback;
    X11Clipboard clipboard(TINTAR_HOLDER, fallback);
    QVERIFY(clipboard.setText("Grün €"));
    Observer observer;
    const auto [type, text] = observer.convert(target.constData());
    QTEST(type, "type");
    QTEST(text, "text");
  }

  void aHelperThatCannotHoldLeavesTheCopyToTheFallback_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("executable");
    QTest::newRow("missing") << QByteArray() << true;
    QTest::newRow("not executable") << QByteArray("exec \"" TINTAR_HOLDER "\"") << false;
    QTest::newRow("fails at once") << QByteArray("exit 1") << true;
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << true;
    QTest::newRow("refuses") << QByteArray("cat >/dev/null; echo no") << true;
    QTest::newRow("never answers") << QByteArray("exec sleep 600") << true;
    QTest::newRow("holds but never detaches")
        << QByteArray("\"" TINTAR_HOLDER "\"; exec sleep 600") << true;
  }
  void aHelperThatCannotHoldLeavesTheCopyToTheFallback() {
    QFETCH(QByteArray, script);
    QFETCH(bool, executable);
    QTemporaryDir dir;
    const QString helper = dir.filePath("tintar-clipboard");
    if (!script.isEmpty()) {
      WriteScript(helper, script, executable);
    }
    fakes::Clipboard fallback;
    X11Clipboard clipboard(helper.toStdString(), fallback);
    clipboard.clear();
    auto copied = std::async(std::launch::async, [&] { return clipboard.setText("0A00AB"); });
    QTRY_VERIFY_WITH_TIMEOUT(copied.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                             10000);
    QVERIFY(copied.get());
    QCOMPARE(QString::fromStdString(fallback.content), "0A00AB");
  }

  // Another client takes the selection after the holder's time but before the holder's own
  // request is seen, so the holder's is ignored: it must say so and end, not serve nothing.
  void aHolderThatLosesTheRaceEndsAndLeavesTheCopyToTheFallback() {
    QTemporaryDir dir;
    const QString helper = dir.filePath("tintar-clipboard");
    const QString mark = dir.filePath("raced");
    // The sanitizer's runtime comes after the preloaded library, which it would refuse.
    const QByteArray script =
        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
        "verify_asan_link_order=0\"\n"
        "export TINTAR_RIVAL_MARK=\"" +
        mark.toUtf8() + "\"\nLD_PRELOAD=\"" TINTAR_RIVAL "\" exec \"" TINTAR_HOLDER "\"";
    WriteScript(helper, script);
    fakes::Clipboard fallback;
    X11Clipboard clipboard(helper.toStdString(), fallback);
    Observer observer;
    clipboard.clear();
    QVERIFY(clipboard.setText("0A00AB"));
    QVERIFY2(QFile::exists(mark), "the holder never got as far as taking the selection");
    QCOMPARE(QString::fromStdString(fallback.content), "0A00AB");
    // The rival lives in the holder's process: while it owns the selection, so does the
    // holder live.
    QTRY_VERIFY2(observer.owner() == XCB_WINDOW_NONE,
                 "the holder that lost the race for the selection still runs");
  }

  // While the fallback's owner keeps the selection the copy answers from memory; once
  // another client takes it, pastes read that client again.
  void afterAFallbackCopyPastesFollowTheNewOwner() {
    fakes::Clipboard fallback;
    X11Clipboard clipboard("/nonexistent/tintar-clipboard", fallback);
    Observer observer;
    clipboard.clear();
    QVERIFY(clipboard.setText("0A00AB"));
    QCOMPARE(QString::fromStdString(clipboard.text(40).text), "0A00AB");
    QVERIFY(clipboard.text(5).tooLong);

    const xcb_window_t before = observer.owner();
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write("FF8000");
    xclip.closeWriteChannel();
    QTRY_VERIFY(observer.owner() != before);
    QCOMPARE(QString::fromStdString(clipboard.text(40).text), "FF8000");
    xclip.kill();
    xclip.waitForFinished();
  }
};

QTEST_GUILESS_MAIN(X11CopyTest)
#include "tst_x11_copy.moc"
