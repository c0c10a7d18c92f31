// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/icon_image.h"

#include "resources/icon.h"

namespace tintar {

QImage MakeIcon(int scale) {
  const int size = icon::kSize * scale;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int x = 0; x < size; ++x) {
    const std::size_t stripe = x / scale / icon::kStripeWidth;
    if (stripe >= icon::kStripes.size()) {
      break;
    }
    const QRgb rgb = 0xFF000000u | icon::kStripes[stripe];
    for (int y = 0; y < size; ++y) {
      image.setPixel(x, y, rgb);
    }
  }
  return image;
}

}  // namespace tintar
