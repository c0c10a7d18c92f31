// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both clipboard holders (X11 and Wayland) share: how the program starts one, and how
// a holder detaches, takes its text and reports that it holds the selection.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace platform::holder {

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they are not, so that no
// connection or pipe opened later lands on one of them (and is then closed or written to
// as standard error). Such a descriptor refuses to be read (0) or written (1, 2), as a
// closed one does. Before anything else is opened. False where that failed.
bool OpenStandardDescriptors();

// A holder on its way: started with its text, until it has answered "ok" and detached, or
// failed. Nothing here waits unless wait() is called, so an event loop can follow it
// through fileDescriptor() and timeLeft(). A holder that does not get that far within a
// short deadline is ended, together with whatever it forked before detaching.
class Handshake {
 public:
  enum class State { Waiting, Held, Failed };

  Handshake(const std::string& program, const std::string& text);
  // Ends a holder still waiting: a holder nobody waits for must not take the selection.
  ~Handshake();
  Handshake(const Handshake&) = delete;
  Handshake& operator=(const Handshake&) = delete;

  State state() const { return state_; }
  // Readable when step() has something to do; -1 when there is nothing to watch (then
  // call step() again after timeLeft()).
  int fileDescriptor() const;
  std::chrono::milliseconds timeLeft() const;
  // Takes what has arrived, without blocking; ends the holder once the deadline has passed.
  State step();
  // Steps until the handshake is settled; never past the deadline.
  State wait();

 private:
  void fail();

  State state_ = State::Failed;
  pid_t pid_ = -1;
  int socket_ = -1;
  int pidfd_ = -1;
  std::string answer_;
  std::chrono::steady_clock::time_point deadline_;
};

// Starts the holder `program` with `text` and waits for its handshake. True once it holds
// the selection, so that a paste anywhere sees the new text.
bool Start(const std::string& program, const std::string& text);

// The most a holder keeps; the program never copies more than a summary line.
inline constexpr std::size_t kMaxText = 64 * 1024;

// Leaves the program: the process it started ends at once (it waits only for that one),
// the holder goes on in `/`, with none of the program's descriptors beyond 0 to 2. False
// where that failed; the holder then gives up.
bool Detach();

// The text on `fd` up to its end, cut at kMaxText.
std::string ReadText(int fd);

// Tells the program that the selection is held ("ok"), lets go of standard input, output
// and error, and moves into a session of its own: from then on the program no longer ends
// it. False where the program did not get the answer.
bool ConfirmHeld();

}  // namespace platform::holder
