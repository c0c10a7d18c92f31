// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as PNG files, 32 x 32 and whole-pixel scalings of it, from the
// same stripes the window draws.
//   make_icon DIR    writes DIR/32.png, DIR/64.png, DIR/128.png

#include <QDir>
#include <QImage>
#include <cstdio>

#include "resources/icon_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  for (int scale : {1, 2, 4}) {
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(32 * scale));
    if (!tintar::MakeIcon(scale).save(path, "PNG")) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
