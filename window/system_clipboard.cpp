// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/system_clipboard.h"

#include <QGuiApplication>
#include <filesystem>

#include "platform/qt/qt_clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace platform {
namespace {

// Beside the program in a build tree; under libexec once installed.
std::string FindHolder() {
  std::error_code error;
  const auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    return {};
  }
  for (const auto& candidate :
       {dir / "tintar-clipboard", dir / ".." / "libexec" / "tintar" / "tintar-clipboard"}) {
    if (std::filesystem::exists(candidate, error)) {
      return candidate.lexically_normal().string();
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
