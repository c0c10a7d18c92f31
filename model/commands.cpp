// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/commands.h"

#include "model/refresh.h"

namespace tintar {

// The entry changes before the refresh, because the refresh builds the caption's target from it.
void ToggleForeColor(Form& form) {
  form.mnu_Edit_ForeColor->setChecked(!form.mnu_Edit_ForeColor->checked());
  RefreshColor(form);
}

void ChooseDecimal(Form& form) {
  // Set rather than toggled, so choosing the current display again keeps it. Both entries are
  // settled before the refresh, leaving exactly one checked.
  form.mnu_Mode_Dec->setChecked(true);
  form.mnu_Mode_Hex->setChecked(false);
  RefreshColor(form);
}

void ChooseHex(Form& form) {
  form.mnu_Mode_Hex->setChecked(true);
  form.mnu_Mode_Dec->setChecked(false);
  RefreshColor(form);
}

void ToggleSnapping(Form& form) {
  form.mnu_Mode_HTML->setChecked(!form.mnu_Mode_HTML->checked());
  RefreshColor(form);
}

}  // namespace tintar
