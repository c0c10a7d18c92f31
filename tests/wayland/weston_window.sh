#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# On weston, which leaves the title bar to the client, the window has one: its title, and a
# close that ends the program.
#   weston_window.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/weston_lib.sh"
install_weston_bin "$1"
start_weston

echo "- the window has a title bar"
start_weston_tintar
read -r width height x y <<<"$frame"
# The bare window is 417 x 233 pixels; a title bar adds some 20 and more on top.
[ "$height" -ge 253 ] && [ "$width" -ge 417 ] || fail "no title bar: the window is $frame"
# The bar shows the title: other pixels than its own colour in its middle.
convert "$work/output.png" -crop "200x16+$((x + width / 2 - 100))+$((y + 4))" +repage \
  -fill black +opaque '#EFEFEF' -fill white -opaque '#EFEFEF' -negate -format '%[fx:mean]' \
  info: >"$work/title"
awk '{ exit !($1 > 0.02) }' "$work/title" || fail "the title bar shows no title"

echo "- its close ends the program"
weston_close_tintar
