#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under a real window manager: it keeps its size whatever the frame is asked to
# do, shows which slider has the focus, and offers no English menu.
#   wm_frame.sh TINTAR XWIN WMWIN openbox|xfwm4|kwin_x11
tintar=$1
xwin=$2
wmwin=$3
wm=$4
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/wm_lib.sh"

start_xvfb
start_wm "$wm"

# The window manager has handled every request before this returns: it answers state
# changes in order, so once the bystander is above, the requests before it are done. It is
# asked about a window of its own, since a change to the program's window could move the
# window manager to configure it again, and so mend what the test looks for. openbox drops
# a state change that comes while it still finishes a drag, so ask until it answers.
start_bystander() {
  spawn "$wmwin" bystander >"$work/bystander"
  until_true 10 bystander_mapped >/dev/null || fail "$wm did not frame the bystander window"
}
bystander_mapped() {
  bystander=$(head -n1 "$work/bystander") && [ -n "$bystander" ] && "$wmwin" extents "$bystander"
}
has_state() { "$wmwin" state "$bystander" | grep -qx "$1"; }
set_state() {
  "$wmwin" net-state "$bystander" "$1" "$2" || return 1
  if [ "$1" = add ]; then has_state "$2"; else ! has_state "$2"; fi
}
wm_sync() {
  local change
  for change in add remove; do
    until_true 10 set_state "$change" _NET_WM_STATE_ABOVE ||
      fail "$wm does not answer: asked by wmwin net-state on $DISPLAY to $change" \
        "_NET_WM_STATE_ABOVE for its bystander window $bystander, it has not done so in 10 s"
  done
}

geometry() { "$wmwin" geometry "$wid"; }
at_size() { [ "$(geometry | cut -d' ' -f3,4)" = "$size" ]; }
at_place() { [ "$(geometry)" = "$place" ]; }

# The last row inside the swatch's frame, edge to edge: a window larger than its painted
# area, or cut short, shows something else there.
swatch_row_is() {
  import -window "$wid" "$work/shot.png"
  [ "$(identify -format '%w %h' "$work/shot.png")" = "$size" ] || return 1
  local height=${size#* } colours
  colours=$(convert "$work/shot.png" -crop "411x1+3+$((height - 3))" +repage -depth 8 \
    -unique-colors txt:- | tail -n +2 | awk '{print $3}')
  [ "$colours" = "#$1" ]
}
kept() {
  until_true 10 at_size || fail "$1: the window is $(geometry), not $size"
  until_true 10 swatch_row_is "$colour" || fail "$1: the swatch is not painted to its edge"
}

# start_framed COLOUR: starts the program with COLOUR on the clipboard, and takes its first
# size and place as the ones it keeps. The menu bar's height, and so the window's, depends
# on the style.
start_framed() {
  colour=$1
  put_clipboard "$colour"
  start_tintar
  until_true 10 "$wmwin" extents "$wid" >/dev/null || fail "$wm put no frame around the window"
  place=$(geometry)
  size=$(echo "$place" | cut -d' ' -f3,4)
  [ "${size% *}" = 417 ] || fail "the window is $size wide"
  [ "$("$wmwin" hints "$wid")" = "$size $size" ] ||
    fail "size hints $("$wmwin" hints "$wid") for a window of $size"
  kept "at the start"
}

start_framed FF8000
# Only now: openbox may drop a window mapped while it still starts up.
start_bystander

# Drags of the frame's bottom right corner, outwards and inwards, at a hand's pace: xfwm4
# takes no notice of a drag that is over before it has begun its own. Each step is a
# command of its own, since xdotool sends a chain's button press only with the next move.
drag() {
  local i x y w h right bottom corner_x corner_y
  read -r x y w h < <(geometry)
  read -r _ right _ bottom < <("$wmwin" extents "$wid")
  # A little inside the frame's outermost pixel, where xfwm4 has its grip.
  corner_x=$((x + w + right - (right > 2 ? 3 : 1)))
  corner_y=$((y + h + bottom - (bottom > 2 ? 3 : 1)))
  xdotool mousemove --sync "$corner_x" "$corner_y"
  sleep 0.2
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    sleep 0.05
    xdotool mousemove --sync $((corner_x + $1 * i / 8)) $((corner_y + $1 * i / 8))
  done
  sleep 0.2
  xdotool mouseup 1
}
for step in 120 -80; do
  drag "$step"
  wm_sync
  kept "after a drag of the corner by $step"
done

# A maximize request, as a double-click on the title sends.
"$wmwin" net-state "$wid" add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
wm_sync
! "$wmwin" state "$wid" | grep -q MAXIMIZED || fail "$wm maximized the window"
kept "after a maximize request"

# Minimize and restore: the colour, the size and the place come back.
place=$(geometry)
hidden() { "$wmwin" state "$wid" | grep -qx _NET_WM_STATE_HIDDEN; }
shown() { ! hidden; }
xdotool windowminimize "$wid"
until_true 10 hidden || fail "$wm did not minimize the window"
xdotool windowactivate "$wid"
until_true 10 shown || fail "$wm did not restore the window"
until_true 10 at_place || fail "restored at $(geometry), not at $place"
kept "after minimize and restore"
title_is "$wid" "Farbwert: FF8000 [Hintergrund]" || fail "restored with $(title_of "$wid")"

# A right-click on a slider opens no menu: the arrow key after it still reaches the slider,
# which an open menu would have taken.
popups=$("$wmwin" popups)
xdotool mousemove --window "$wid" 200 $((${size#* } - 214 + 88)) click 3
xdotool key Right
until_true 10 sh -c "[ \"\$(xdotool getwindowname $wid)\" != 'Farbwert: FF8000 [Hintergrund]' ]" ||
  fail "the arrow key after a right-click on a slider did not move it"
[ "$("$wmwin" popups)" = "$popups" ] || fail "a right-click on a slider opened a popup"
close_tintar

# The focused slider looks different, in every style Qt brings. Red and green stand at the
# same position, so only the focus can tell their bars apart; Tab moves it from one to the
# other.
sliders() {
  local menu_height=$((${size#* } - 214)) top
  import -window "$wid" "$work/shot.png"
  for top in 16 48 80; do
    convert "$work/shot.png" -crop "245x19+82+$((menu_height + top))" +repage rgb:- | md5sum | cut -d" " -f1
  done | tr '\n' ' '
}
# focus_shows FOCUSED: that bar differs from the other two, which look alike.
focus_shows() {
  local bars
  read -r -a bars <<<"$(sliders)"
  case "$1" in
    red) [ "${bars[0]}" != "${bars[2]}" ] && [ "${bars[1]}" = "${bars[2]}" ] ;;
    green) [ "${bars[1]}" != "${bars[2]}" ] && [ "${bars[0]}" = "${bars[2]}" ] ;;
  esac
}
for style in default fusion windows; do
  if [ "$style" = default ]; then unset QT_STYLE_OVERRIDE; else export QT_STYLE_OVERRIDE=$style; fi
  start_framed 808080
  xdotool mousemove 5 1000
  xdotool windowactivate --sync "$wid"
  until_true 10 focus_shows red || fail "$style style: the focus on the red slider does not show"
  xdotool key Tab
  until_true 10 focus_shows green || fail "$style style: the focus on the green slider does not show"
  close_tintar
done
echo "wm frame under $wm: passed"
