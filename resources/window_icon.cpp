// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QPixmap>

#include "resources/icon_image.h"
#include "resources/window_icon_data.h"

namespace tintar {

QIcon MakeWindowIcon() {
  QIcon icon;
  for (const icon::WindowIconImage& image : icon::kWindowIconImages) {
    // Over the compiled-in pixels, which the pixmap copies; nothing is drawn.
    icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.argb),
                                             image.pixels, image.pixels, image.pixels * 4,
                                             QImage::Format_ARGB32_Premultiplied)));
  }
  return icon;
}

}  // namespace tintar
