#include "model/window_size.h"

namespace tintar {

void PinSize(Form& form) {
  if (form.window->state() == platform::WindowState::Normal) {
    form.window->setClientSize(kClientWidthTwips, kClientHeightTwips);
  }
}

}  // namespace tintar
