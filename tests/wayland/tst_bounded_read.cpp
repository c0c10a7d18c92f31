// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The read of a Wayland paste against a pipe the test writes itself, as a source would.

#include <fcntl.h>
#include <unistd.h>

#include <QtTest>

#include "platform/wayland/bounded_read.h"

using platform::wayland::Clock;
using platform::wayland::ReadBounded;

namespace {

// Small enough that the rows below can sit exactly on the limit (40 bytes), one past it (41) and
// far past it (1000) and still fit in a pipe nobody is reading yet.
constexpr std::size_t kLimit = 40;

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    // Non-blocking, so a test fails instead of hanging when the pipe is full or empty. If pipe2
    // fails, both ends stay -1 and put() reports it.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    closeWrite();
    if (read >= 0) {
      close(read);
    }
  }
  void closeWrite() {
    if (write >= 0) {
      close(write);
      // Marks the end as closed, so the destructor doesn't close a number that may since belong to
      // another descriptor.
      write = -1;
    }
  }
  // A partial write counts as failure; an empty array writes 0 bytes and succeeds.
  bool put(const QByteArray& bytes) const {
    return ::write(write, bytes.constData(), bytes.size()) == bytes.size();
  }
  // One read is enough: the largest remainder in these tests is 959 bytes. End of file and errors
  // both give 0.
  std::size_t leftOver() const {
    char buffer[4096];
    const ssize_t n = ::read(read, buffer, sizeof buffer);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
};

Clock::time_point Soon() {
  return Clock::now() + std::chrono::milliseconds(50);
}

}  // namespace

class BoundedRead : public QObject {
  Q_OBJECT

 private slots:
  void finishedSource_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<int>("leftOver");  // bytes the read must not have taken

    QTest::newRow("a colour") << QByteArray("FF8000") << QByteArray("FF8000") << false << 0;
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false << 0;
    QTest::newRow("exactly the limit")
        << QByteArray(kLimit, 'A') << QByteArray(kLimit, 'A') << false << 0;
    QTest::newRow("one past the limit") << QByteArray(kLimit + 1, 'A') << QByteArray() << true << 0;
    // 1000 written, 40 + 1 taken, 959 left.
    QTest::newRow("far past the limit: one byte more is read, the rest stays")
        << QByteArray(1000, 'A') << QByteArray() << true << int(1000 - kLimit - 1);
  }

  void finishedSource() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, text);
    QFETCH(bool, tooLong);
    QFETCH(int, leftOver);
    Pipe pipe;
    QVERIFY(pipe.put(written));
    // With the write end closed the read meets end of file, so the five seconds are only a
    // backstop.
    pipe.closeWrite();
    const auto read = ReadBounded(pipe.read, kLimit, Clock::now() + std::chrono::seconds(5));
    QCOMPARE(QByteArray::fromStdString(read.text), text);
    QCOMPARE(read.tooLong, tooLong);
    QCOMPARE(pipe.leftOver(), std::size_t(leftOver));
  }

  // A source that stops before its end gives nothing, not the part it wrote: "FF80" of
  // "FF8000" would paste a wrong colour.
  void unfinishedSource_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("never writes") << QByteArray();
    QTest::newRow("stops in the middle") << QByteArray("FF80");
  }

  void unfinishedSource() {
    QFETCH(QByteArray, written);
    Pipe pipe;
    QVERIFY(pipe.put(written));
    // The write end is still open here, so no end of file comes and the deadline must end the
    // read.
    const auto read = ReadBounded(pipe.read, kLimit, Soon());
    QCOMPARE(QByteArray::fromStdString(read.text), QByteArray());
    QVERIFY(!read.tooLong);
  }
};

QTEST_APPLESS_MAIN(BoundedRead)
#include "tst_bounded_read.moc"
