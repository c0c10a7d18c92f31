#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard on weston, which has no data-control: the start-up paste and Einfügen land.
#   weston_clipboard.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/weston_lib.sh"
install_weston_bin "$1"
start_weston

echo "- a colour on the clipboard becomes the starting colour"
wl_copy FF8000
start_weston_tintar
until_true 10 sample_is ff8000 || fail "the sample shows $(sample)"

echo "- Einfügen takes what another client copied"
wl_copy 336699
weston_wait_focus
weston_keys alt+b e
until_true 10 sample_is 336699 || fail "after Einfügen the sample shows $(sample)"
weston_close_tintar
