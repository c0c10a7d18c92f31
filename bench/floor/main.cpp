// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for start-up figures: a bare Qt Widgets window of the same shape as
// tintar's (a two-menu menu bar, three horizontal scroll bars, eight labels), doing nothing
// else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("floor"));
  QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  edit->addAction(QStringLiteral("&Kopieren"));
  QMenu* mode = window.menuBar()->addMenu(QStringLiteral("&Modus"));
  mode->addAction(QStringLiteral("&Dezimal"));
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  for (int i = 0; i < 3; ++i) {
    auto* bar = new QScrollBar(Qt::Horizontal, client);
    bar->setGeometry(82, 16 + 32 * i, 245, 19);
    bar->setRange(0, 255);
  }
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(QStringLiteral("Label %1").arg(i), client);
    label->setGeometry(10 + (i % 2) * 340, 16 + 24 * (i / 2), 55, 17);
  }
  window.resize(417, 236);
  window.show();
  return app.exec();
}
