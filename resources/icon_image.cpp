// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/icon_image.h"

#include "resources/icon.h"

namespace tintar {

QImage MakeIcon(int scale) {
  return MakeIconSized(icon::kSize * scale);
}

QImage MakeIconSized(int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int x = 0; x < pixels; ++x) {
    // Whole-number arithmetic for the centre of column x, in the 32 px image's columns.
    const int column = (2 * x + 1) * icon::kSize / (2 * pixels);
    const std::size_t stripe = column / icon::kStripeWidth;
    if (stripe >= icon::kStripes.size()) {
      break;
    }
    const QRgb rgb = 0xFF000000u | icon::kStripes[stripe];
    for (int y = 0; y < pixels; ++y) {
      image.setPixel(x, y, rgb);
    }
  }
  return image;
}

}  // namespace tintar
