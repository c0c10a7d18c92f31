// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "window/frmTintar.h"
#include "window/system_clipboard.h"

int main(int argc, char** argv) {
  platform::UseSharedMemoryBuffers();
  QApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(TINTAR_VERSION));
  // The desktop entry's name, so that docks and task switchers find the window's own.
  QGuiApplication::setDesktopFileName(QStringLiteral(TINTAR_APP_ID));
  const auto clipboard = platform::SystemClipboard();
  frmTintar window(*clipboard);
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&app, &QGuiApplication::lastWindowClosed,
                   [&clipboard] { platform::QuitOnceCopyIsTaken(*clipboard); });
  window.show();
  return app.exec();
}
