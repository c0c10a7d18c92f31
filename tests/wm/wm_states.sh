#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Where window managers enlarge the window whatever its size hints say, full screen and
# maximize, by request and by the window manager's own key, leave the window where and as it
# was, also where the user moved it, and its size is still kept after them; a tiled window paints all the room it is given;
# at double scale the whole frame opens on the screen.
#   wm_states.sh TINTAR XWIN WMWIN openbox|icewm|fluxbox|i3|kwin_x11
tintar=$1
xwin=$2
wmwin=$3
wm=$4
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/wm_lib.sh"

start_xvfb
# Each of them keeps its settings in the home folder; a fresh one, with their defaults.
export HOME="$work/home"
mkdir -p "$HOME"
# Their keys for full screen and maximize, where they have one that takes no notice of the
# size hints (icewm honours them for maximizing; openbox has no key for either).
fullscreen_key= maximize_key=
case "$wm" in
  icewm) fullscreen_key=alt+F11 ;;
  fluxbox) fullscreen_key=alt+F11 maximize_key=alt+F10 ;;
  i3) fullscreen_key=alt+f ;;
esac
start_wm "$wm"

geometry() { "$wmwin" geometry "$wid"; }
states() { "$wmwin" state "$wid" | tr '\n' ' '; }
normal() { ! "$wmwin" state "$wid" | grep -qE '_NET_WM_STATE_(FULLSCREEN|MAXIMIZED_VERT|MAXIMIZED_HORZ)$'; }
back() { [ "$(geometry)" = "$place" ] && normal; }
swatch_row() {
  local height=$1
  convert "$work/shot.png" -crop "411x1+3+$((height - 3))" +repage -depth 8 -unique-colors \
    txt:- | tail -n +2 | awk '{print $3}'
}
painted_at_start() { size=$(geometry | cut -d' ' -f3,4) && [ "${size% *}" = 417 ] && painted; }
painted() {
  import -window "$wid" "$work/shot.png"
  [ "$(identify -format '%w %h' "$work/shot.png")" = "$size" ] && [ "$(swatch_row "${size#* }")" = "#FF8000" ]
}

# acted MS ACTION...: ACTION has the window manager move or resize the window within MS ms,
# as its notices show; they queue up, so a change the program undoes at once still counts.
acted() {
  local ms=$1 watcher status=0
  shift
  spawn "$wmwin" changed "$wid" "$ms" >"$work/changed"
  watcher=$spawned
  until_true 5 grep -q ready "$work/changed" || fail "could not watch the window"
  "$@"
  wait "$watcher" || status=$?
  [ "$status" = 0 ]
}
# after WHAT once|again|maybe ACTION...: the window manager acts on ACTION (asked again while
# it does not, for a request it may have missed while it still framed the window; not at all
# for a resize, which it may refuse), and the window is back where and as it was.
after() {
  local what=$1 mode=$2 attempt
  shift 2
  local unanswered="$wm did not act on $what: after '$*' on $DISPLAY, wmwin changed saw no"
  unanswered+=" ConfigureNotify that moved or resized the window $wid"
  case "$mode" in
    once) acted 10000 "$@" || fail "$unanswered within 10 s" ;;
    again)
      for attempt in 1 2 3 4 5 6; do
        acted 2000 "$@" && break
        [ "$attempt" -lt 6 ] || fail "$unanswered within 2 s, asked 6 times"
      done
      ;;
    maybe) acted 3000 "$@" || true ;;
  esac
  until_true 10 back || fail "after $what the window is at $(geometry) [$(states)], not at $place"
  until_true 10 painted || fail "after $what the window is not painted as at the start"
}
# The window manager may still move the window a little after it shows it.
at_rest() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    "$wmwin" changed "$wid" 1000 >/dev/null || return 0
  done
  fail "the window does not come to rest"
}
press() {
  xdotool windowactivate --sync "$wid"
  xdotool key "$1"
}
kept_after() {
  after "a resize after $1" maybe xdotool windowsize "$wid" 700 500
}

put_clipboard FF8000
start_tintar
until_true 10 painted_at_start || fail "the window is not painted at the start: size ${size:-unknown}," \
  "shot $(identify -format '%w %h' "$work/shot.png" 2>/dev/null || true)," \
  "swatch row $( (swatch_row "${size#* }" 2>/dev/null || true) | tr '\n' ' ')"
at_rest
place=$(geometry)

# The user moves the window: its new place is its own from then on.
moved_from() { [ "$(geometry)" != "$1" ]; }
move_as_user() {
  local x y
  read -r x y _ < <(geometry)
  xdotool windowmove "$wid" $((x + 60)) $((y + 40))
  until_true 10 moved_from "$place" || fail "$wm did not move the window as xdotool asked"
  at_rest
  place=$(geometry)
}

# What the window manager is asked, row by row, each with what must hold after it:
#   again  it acts, asked again while it does not, for a request it may miss while it still
#          frames the window; then the window is back where and as it was, painted as at
#          the start
#   once   the same, asked once
#   maybe  the same, though it may not act at all (a resize it refuses)
#   send   nothing: the row only sets up the next
#   moved  the window moves and comes to rest, and its new place is the one to come back to
# Rows for a key this window manager lacks are left out.
fullscreen_on="$wmwin net-state $wid add _NET_WM_STATE_FULLSCREEN"
resize="xdotool windowsize $wid 700 500"
rows=(
  "a full-screen request|again|$fullscreen_on"
  "leaving full screen|send|$wmwin net-state $wid remove _NET_WM_STATE_FULLSCREEN"
  "a resize after full screen on and off|maybe|$resize"
  "the full-screen key|once|press $fullscreen_key"
  "the full-screen key again|once|press $fullscreen_key"
  "a resize after the full-screen key|maybe|$resize"
  "the maximize key|once|press $maximize_key"
  "a resize after the maximize key|maybe|$resize"
  "a move by the user|moved|move_as_user"
  "a full-screen request after the user's move|again|$fullscreen_on"
  "leaving full screen after the user's move|send|$wmwin net-state $wid remove _NET_WM_STATE_FULLSCREEN"
  "the maximize key after the user's move|once|press $maximize_key"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what mode action <<<"$row"
  [ "$action" != "press " ] || continue
  case "$mode" in
    send) $action ;;
    moved) $action ;;
    *) after "$what" "$mode" $action ;;
  esac
done

if [ "$wm" = i3 ]; then
  # Tiled, the window gets the whole screen: its background fills what the layout leaves,
  # and the layout stands where it always does.
  i3-msg "[id=$wid] floating disable" >/dev/null || fail "i3 did not tile the window"
  tiled() {
    import -window "$wid" "$work/shot.png"
    local width height menu background
    read -r width height < <(identify -format '%w %h' "$work/shot.png")
    [ "$width" -gt 417 ] && [ "$height" -gt "${size#* }" ] || return 1
    menu=$((${size#* } - 214))
    background=$(convert "$work/shot.png" -format "%[hex:p{5,$((menu + 5))}]" info: | cut -c1-6)
    [ "$(swatch_row "${size#* }")" = "#FF8000" ] || return 1
    for strip in "$((width - 417))x$((height - menu))+417+$menu" \
      "417x$((height - ${size#* }))+0+${size#* }"; do
      [ "$(convert "$work/shot.png" -crop "$strip" +repage -depth 8 -unique-colors txt:- |
        tail -n +2 | awk '{print $3}')" = "#$background" ] || return 1
    done
  }
  until_true 10 tiled || fail "the tiled window at $(geometry) is not painted all over"
fi
close_tintar

# At double scale the window is too large for its usual place: it moves just so far that
# all of it, frame included, lies in the work area.
export QT_SCALE_FACTOR=2
put_clipboard FF8000
start_tintar
unset QT_SCALE_FACTOR
on_screen() {
  local x y w h l r t b ax ay aw ah
  read -r x y w h < <(geometry)
  read -r l r t b < <("$wmwin" extents "$wid" || echo 0 0 0 0)
  read -r ax ay aw ah < <("$wmwin" workarea)
  [ "$w" = 834 ] && [ $((x - l)) -ge "$ax" ] && [ $((y - t)) -ge "$ay" ] &&
    [ $((x + w + r)) -le $((ax + aw)) ] && [ $((y + h + b)) -le $((ay + ah)) ]
}
until_true 10 on_screen ||
  fail "at double scale the window is at $(geometry) in a frame of $("$wmwin" extents "$wid"), the work area $("$wmwin" workarea)"
close_tintar
echo "wm states under $wm: passed"
