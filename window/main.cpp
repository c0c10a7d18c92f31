// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

#include "clipboard/exchange.h"
#include "model/refresh.h"
#include "platform/holder.h"
#include "platform/qt/deferred_icons.h"
#include "platform/qt/qt_accessible.h"
#include "window/command_line.h"
#include "window/frmTintar.h"
#include "window/session_bus.h"
#include "window/system_clipboard.h"

int main(int argc, char** argv) {
  // Before anything is opened: a connection that landed on a closed descriptor 2 would be
  // written to as standard error, or closed as one.
  if (!platform::holder::OpenStandardDescriptors()) {
    return 1;
  }
  const auto parsed = composition::ParseCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) {
    return *status;
  }
  const auto& line = std::get<composition::CommandLine>(parsed);
  // An output that takes nothing at all is known now, before anyone picks a colour for it.
  if (line.print && write(STDOUT_FILENO, "", 0) < 0) {
    composition::SayOutputFailed(errno);
    return 1;
  }
  // The clipboard's own connections and the holders open the display Qt opens.
  if (!line.display.empty()) {
    setenv("DISPLAY", line.display.c_str(), 1);
  }
  composition::StartNoSessionBus();
  composition::UseSharedMemoryBuffers();
  std::optional<platform::qt::GtkOffTheAccessibilityBus> gtkOff(std::in_place);
  QApplication app(argc, argv);
  gtkOff.reset();
  platform::qt::DeferStyleIcons();
  QCoreApplication::setApplicationVersion(QStringLiteral(TINTAR_VERSION));
  // The desktop entry's name, so that docks and task switchers find the window's own.
  QGuiApplication::setDesktopFileName(QStringLiteral(TINTAR_APP_ID));
  auto clipboard = std::make_unique<composition::SystemClipboard>(line.colour.empty());
  int status = 0;
  bool printed = true;
  {
    frmTintar window(clipboard->clipboard(), frmTintar::Start{line.decimal, line.colour});
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, [&] {
      // A script waits for the program to end, not only for its output: with --print the
      // program does not stay for a copy that only it keeps.
      if (line.print) {
        printed = composition::WriteToOutput(tintar::ShownValue(window.form()) + "\n");
      }
      clipboard->quitAfterClose(!line.print);
    });
    window.show();
    status = app.exec();
  }
  if (!printed && status == 0) {
    status = 1;
  }
  clipboard.reset();
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // Qt's Wayland teardown now and then waits forever for its own event thread, which
    // waits for a read the main thread began: seen with Qt 6.4 and with 6.8, so on every
    // Qt this program builds with. What is left to tear down is Qt's alone; ours, the
    // clipboard included, has ended above.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
