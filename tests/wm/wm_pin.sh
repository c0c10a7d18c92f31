#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager that ignores the size hints resizes the window in a drag, drops the
# window's request for its own size while the drag lasts, and says nothing when it ends:
# the window asks again and gets its size back.
#   wm_pin.sh TINTAR XWIN WMWIN
tintar=$1
xwin=$2
wmwin=$3
source "$(dirname "$0")/../x11_lib.sh"

start_xvfb
put_clipboard FF8000
start_tintar
size=$("$wmwin" geometry "$wid" | cut -d' ' -f3,4)
at_size() { [ "$("$wmwin" geometry "$wid" | cut -d' ' -f3,4)" = "$size" ]; }
painted() { pixel_is "$wid" 10 -3 FF8000 && pixel_is "$wid" 410 -3 FF8000; }
until_true 10 painted || fail "the swatch shows $(pixel "$wid" 10 -3) at the start"

dropped=$("$wmwin" stubborn-drag "$wid" 537 353 1000) || fail "could not play the window manager"
[ "$dropped" -gt 0 ] || fail "the window did not ask for its size during the drag"
until_true 20 at_size || fail "the window stays $("$wmwin" geometry "$wid"), not $size"
until_true 10 painted || fail "the swatch shows $(pixel "$wid" 10 -3) after the drag"
close_tintar
echo "wm pin: passed"
