// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <unistd.h>

#include <QGuiApplication>
#include <filesystem>

#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace platform {
namespace {

// Where the build puts the holder and where the install puts it, each relative to the
// program's own folder (CMake says which), so any prefix and any libexec folder work.
std::string FindHolder() {
  std::error_code error;
  const auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    return {};
  }
  for (const std::filesystem::path relative : {TINTAR_HOLDER_IN_BUILD, TINTAR_HOLDER_INSTALLED}) {
    const auto candidate = (dir / relative).lexically_normal();
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return {};
}

class X11WithFallback : public x11::X11Clipboard {
 public:
  X11WithFallback() : X11Clipboard(FindHolder(), qt_) {}

 private:
  qt::QtClipboard qt_;
};

}  // namespace

std::unique_ptr<Clipboard> SystemClipboard() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    return std::make_unique<X11WithFallback>();
  }
  return std::make_unique<qt::QtClipboard>();
}

}  // namespace platform
