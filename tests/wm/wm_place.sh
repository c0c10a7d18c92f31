#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the window opens, at whole and fractional scales, on a screen where it fits at its
# usual place and on one where it does not: at its usual place where all of it, frame
# included, fits there, else moved just so far that it does, to the pixel.
#   wm_place.sh TINTAR XWIN WMWIN none|openbox|kwin_x11|ctwm WIDTHxHEIGHT
tintar=$1
xwin=$2
wmwin=$3
wm=$4
xvfb_screen=$5
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/wm_lib.sh"

start_xvfb
# Each window manager keeps its settings in the home folder; a fresh one, with its defaults.
export HOME="$work/home"
mkdir -p "$HOME"
[ "$wm" = none ] || start_wm "$wm"

# A length of the layout at $scale, in the window system's pixels, rounded as Qt rounds.
scaled() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", int(n * s + 0.5) }'; }

# Whether the window is where it must be: the client area at its usual place, unless the
# frame would then reach past the work area's right or bottom edge; there the frame ends at
# that edge, or as near it as a place in whole logical pixels comes (less than $scale px).
placed_well() {
  local x y w h ox oy ow oh ax ay aw ah
  read -r x y w h < <("$wmwin" geometry "$wid")
  read -r ox oy ow oh < <("$wmwin" outer "$wid")
  read -r ax ay aw ah < <("$wmwin" workarea)
  [ "$w $h" = "$(scaled 417) $(scaled "$height")" ] && [ "$ox" -ge "$ax" ] && [ "$oy" -ge "$ay" ] &&
    on_axis "$x" "$(scaled 300)" $((ox + ow - x)) $((ax + aw)) &&
    on_axis "$y" "$(scaled 298)" $((oy + oh - y)) $((ay + ah))
}
# on_axis AT USUAL REACH END: the client area at AT, its frame ending REACH past its start,
# in a work area that ends at END.
on_axis() {
  local at=$1 usual=$2 reach=$3 end=$4
  if [ $((usual + reach)) -le "$end" ]; then
    [ "$at" = "$usual" ]
  else
    awk -v gap=$((end - at - reach)) -v s="$scale" 'BEGIN { exit !(gap >= 0 && gap < s) }'
  fi
}
# Where the window comes to rest: some window managers place the frame a moment after they
# map it, and the window may move itself once it knows its frame.
placed() { ! "$wmwin" changed "$wid" 1000 >/dev/null && placed_well; }

for scale in 1 1.5 2; do
  export QT_SCALE_FACTOR=$scale
  put_clipboard FF8000
  start_tintar
  unset QT_SCALE_FACTOR
  # The menu bar's height, and so the window's, depends on the style and the scale.
  if [ "$scale" = 1 ]; then height=$("$wmwin" geometry "$wid" | cut -d' ' -f4); fi
  until_true 15 placed ||
    fail "at scale $scale the window is at $("$wmwin" geometry "$wid") in a frame of" \
      "$("$wmwin" outer "$wid"), the work area $("$wmwin" workarea); its usual place" \
      "$(scaled 300) $(scaled 298), its size $(scaled 417) $(scaled "$height")"
  close_tintar
done
echo "wm place under $wm on $xvfb_screen: passed"
