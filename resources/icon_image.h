// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

namespace tintar {

// The striped icon, scaled by whole pixels so the stripes stay sharp.
QImage MakeIcon(int scale = 1);

// The icon at any size: each pixel takes the colour of the 32 px image at its centre, so
// every stripe stays one flat colour with no blended edge. At 16 px the stripes are 1 and
// 2 px wide by turns, at 22 px 2 or 3 px; each keeps its place.
QImage MakeIconSized(int pixels);

// The sizes a desktop asks a window for: menus, panels, task switchers.
inline constexpr int kWindowIconSizes[] = {16, 22, 32, 48, 64};

// The window's icon in those sizes, from the images make_icon compiled into the program.
QIcon MakeWindowIcon();

}  // namespace tintar
