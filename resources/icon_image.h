#pragma once

#include <QImage>

namespace tintar {

// The striped icon, scaled by whole pixels so the stripes stay sharp.
QImage MakeIcon(int scale = 1);

}  // namespace tintar
