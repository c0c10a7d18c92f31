#include "platform/x11/x11_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/x11/xcb_util.h"

extern char** environ;

namespace platform::x11 {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

X11Clipboard::X11Clipboard(std::string holder, Clipboard& fallback,
                           std::chrono::milliseconds readDeadline)
    : holder_(std::move(holder)), fallback_(fallback), readDeadline_(readDeadline) {}

X11Clipboard::~X11Clipboard() {
  if (c_) {
    xcb_disconnect(c_);
  }
}

// Connected on first use, so that start-up costs nothing more until the first paste.
bool X11Clipboard::connect() {
  if (c_ && !xcb_connection_has_error(c_)) {
    return true;
  }
  if (c_) {
    xcb_disconnect(c_);
  }
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) {
    return false;
  }
  window_ = CreateHiddenWindow(c_);
  clipboard_ = InternAtom(c_, "CLIPBOARD");
  property_ = InternAtom(c_, "TINTAR_PASTE");
  incr_ = InternAtom(c_, "INCR");
  utf8_ = InternAtom(c_, "UTF8_STRING");
  textPlain_ = InternAtom(c_, "text/plain");
  return true;
}

bool X11Clipboard::clear() {
  if (fallbackHolds_) {
    fallback_.clear();
    fallbackHolds_ = false;
  }
  if (!connect()) {
    return false;
  }
  // The owner, a holder of ours among them, learns from SelectionClear that it is done.
  xcb_set_selection_owner(c_, XCB_WINDOW_NONE, clipboard_, XCB_CURRENT_TIME);
  return xcb_flush(c_) > 0;
}

ClipboardText X11Clipboard::text(std::size_t maxBytes) {
  if (fallbackHolds_) {
    return fallback_.text(maxBytes);
  }
  if (!connect()) {
    return {};
  }
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) {
    return {};
  }

  // One deadline for the whole read, however many formats are tried: a hung owner costs
  // the window no more than that.
  const auto deadline = Clock::now() + readDeadline_;
  for (xcb_atom_t target : {utf8_, xcb_atom_t{XCB_ATOM_STRING}, textPlain_}) {
    xcb_delete_property(c_, window_, property_);
    xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    // An answer to an earlier request that timed out may still arrive; it is not this one.
    auto event = WaitForEvent(c_, deadline, [&](const xcb_generic_event_t& e) {
      if ((e.response_type & ~0x80) != XCB_SELECTION_NOTIFY) {
        return false;
      }
      const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
      return notify.requestor == window_ && notify.target == target;
    });
    if (!event) {
      return {};  // timed out or lost the server
    }
    if (reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property == XCB_ATOM_NONE) {
      continue;  // the owner has no text in this format
    }

    // Ask for the size first; a text too long for the caller is never transferred.
    Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    if (!head) {
      return {};
    }
    if (head->type == incr_ || head->bytes_after > maxBytes) {
      xcb_delete_property(c_, window_, property_);
      xcb_flush(c_);
      return {{}, true};
    }
    const uint32_t words = (head->bytes_after + 3) / 4;
    Reply<xcb_get_property_reply_t> body(xcb_get_property_reply(
        c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    if (!body || body->format != 8) {
      return {};
    }
    const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(body.get())),
                                 xcb_get_property_value_length(body.get()));
    std::string text = target == XCB_ATOM_STRING ? Latin1ToUtf8(bytes) : std::string(bytes);
    if (text.size() > maxBytes) {
      return {{}, true};
    }
    return {std::move(text), false};
  }
  return {};
}

bool X11Clipboard::setText(const std::string& text) {
  if (startHolder(text)) {
    fallbackHolds_ = false;
    return true;
  }
  fallbackHolds_ = fallback_.setText(text);
  return fallbackHolds_;
}

// The holder reads the text from a pipe, takes the selection, then reports "ok" and
// detaches; so when this returns true, a paste anywhere sees the new text.
bool X11Clipboard::startHolder(const std::string& text) {
  if (holder_.empty() || access(holder_.c_str(), X_OK) != 0) {
    return false;
  }
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {holder_.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, holder_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }

  // A holder that died early must not kill us with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(in[1], text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    written = n > 0;
    done += written ? static_cast<std::size_t>(n) : 0;
  }
  close(in[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  char answer[3] = {};
  std::size_t got = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (written && got < 3) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd fd{out[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    const ssize_t n = read(out[0], answer + got, 3 - got);
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(out[0]);
  // The process we started is the one that detaches: it exits once the holder is on its
  // own, so this wait is short, and nothing is left for us to reap later.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && got == 3 && std::string_view(answer, 3) == "ok\n";
}

}  // namespace platform::x11
