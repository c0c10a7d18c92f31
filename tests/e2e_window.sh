#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program on a real X server, driven as a user would drive it.
#   e2e_window.sh TINTAR XWIN [SCREENSHOT]
tintar=$1
xwin=$2
screenshot=${3:-}
source "$(dirname "$0")/x11_lib.sh"

start_xvfb
put_clipboard FF8000

start_tintar
[ "$(title_of "$wid")" = "Farbwert: FF8000 [Hintergrund]" ] || fail "title: $(title_of "$wid")"
# A point of the swatch clear of the sample text.
until_true 5 pixel_is "$wid" 10 -4 FF8000 || fail "swatch shows $(pixel "$wid" 10 -4)"
[ -z "$screenshot" ] || cp "$work/shot.png" "$screenshot"

# Modus > Dezimal, then Bearbeiten > Kopieren, each by its access key.
menu alt+m d
until_true 5 title_is "$wid" "Farbwert: 33023 [Hintergrund]" ||
  fail "decimal display: $(title_of "$wid")"
menu alt+b k
until_true 5 clipboard_is 33023 || fail "clipboard: $(xclip -o -selection clipboard | od -c)"
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$holder"

# The red slider has focus: Left moves it, in decimal display too.
xdotool key Left
until_true 5 title_is "$wid" "Farbwert: 33022 [Hintergrund]" ||
  fail "after Left: $(title_of "$wid")"

# Dragging the frame, or anything else that resizes the window, does not keep.
pinned=$(xdotool getwindowgeometry "$wid" | grep Geometry)
xdotool windowsize "$wid" 600 500
until_true 5 sh -c "xdotool getwindowgeometry $wid | grep -qF '$pinned'" ||
  fail "size not pinned: $(xdotool getwindowgeometry "$wid")"

close_tintar
echo "e2e window: passed"
