// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "window/frmTintar.h"
#include "window/system_clipboard.h"

int main(int argc, char** argv) {
  platform::UseSharedMemoryBuffers();
  QApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(TINTAR_VERSION));
  // The desktop entry's name, so that docks and task switchers find the window's own.
  QGuiApplication::setDesktopFileName(QStringLiteral(TINTAR_APP_ID));
  auto clipboard = platform::SystemClipboard();
  int status = 0;
  {
    frmTintar window(*clipboard);
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed,
                     [&clipboard] { platform::QuitOnceCopyIsTaken(*clipboard); });
    window.show();
    status = app.exec();
  }
  clipboard.reset();
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // Qt 6.4's Wayland teardown now and then waits forever for its own event thread, which
    // waits for a read the main thread began; nothing of ours needs that teardown.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
