// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

namespace tintar {

// The striped icon, scaled by whole pixels so the stripes stay sharp.
QImage MakeIcon(int scale = 1);

}  // namespace tintar
