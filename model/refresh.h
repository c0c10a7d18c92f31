#pragma once

#include "model/form.h"

namespace tintar {

// Brings steps, snapping, the target colour and every text into line with the sliders and
// check marks. Safe to re-enter from the change notification that its own snapping raises.
void RefreshColor(Form& form);

// The menu commands and the pinning of the window's size.
void ToggleForeColor(Form& form);
void ChooseDecimal(Form& form);
void ChooseHex(Form& form);
void ToggleSnapping(Form& form);
void PinSize(Form& form);

inline constexpr int kClientWidthTwips = 6255;
inline constexpr int kClientHeightTwips = 3210;

}  // namespace tintar
