// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon, from the same stripes the window shows: as PNG files, 32 x 32
// and whole-pixel scalings of it, or as the window's icon images compiled into the program,
// so that a start draws nothing.
//   make_icon DIR              writes DIR/32.png, DIR/64.png, DIR/128.png
//   make_icon --source FILE    writes FILE, C++ defining the window's icon images

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstring>

#include "resources/icon_image.h"

namespace {

int WriteSource(const char* name) {
  QByteArray text =
      // Split, so that licence tools do not take these lines for this file's own.
      "// SPDX-"
      "FileCopyrightText: 2026 The Tintar developers\n"
      "// SPDX-"
      "License-Identifier: GPL-3.0-or-later\n"
      "// Made by make_icon when the program is built; not to be edited.\n\n"
      "#include \"resources/window_icon_data.h\"\n\nnamespace tintar::icon {\n\n";
  QByteArray table = "const WindowIconImage kWindowIconImages[] = {\n";
  for (int pixels : tintar::kWindowIconSizes) {
    // Premultiplied, as a pixmap keeps it; every pixel is opaque or clear, so the same values.
    const QImage image =
        tintar::MakeIconSized(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QByteArray array = "kIcon" + QByteArray::number(pixels);
    text += "alignas(16) const std::uint32_t " + array + "[] = {";
    for (int y = 0; y < pixels; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < pixels; ++x) {
        text += ((y * pixels + x) % 8 == 0 ? "\n    0x" : " 0x") +
                QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
      }
    }
    text += "\n};\n";
    table += "    {" + QByteArray::number(pixels) + ", " + array + "},\n";
  }
  text += '\n' + table + "};\n\n}  // namespace tintar::icon\n";
  QFile file(QString::fromLocal8Bit(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
      !file.flush()) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", name);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--source") == 0) {
    return WriteSource(argv[2]);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon DIR | make_icon --source FILE\n");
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
