# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the program on a real X server. Every process a test starts
# goes through spawn, and is ended by its id when the test exits, however it exits.

set -euo pipefail
started=()
work=$(mktemp -d)
# No session bus unless a test starts its own: a program that finds none would have one
# started for it (dbus-launch's autolaunch) that outlives the test.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# Buses a test starts (their ids, in `buses`) start services of their own: those are ended
# by their ids too.
buses=()
# start_time PID: when the process started, in clock ticks since boot. With its id it names
# one process: an id alone may be another's by the time it is ended, since ids are handed
# out again (pid_max is often 32768) and a busy machine runs through them in minutes.
start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  set -- ${stat##*) }
  echo "${20}"
}
# adopt PID...: the test ends these processes too, when they are still the ones it saw.
declare -A start_of=()
adopt() {
  local pid when
  for pid in "$@"; do
    when=$(start_time "$pid") || continue
    start_of[$pid]=$when
    started+=("$pid")
  done
}
# ours PID: still the process adopted under that id, and not ended (a zombie has).
ours() {
  local adopted=${start_of[$1]:-} stat
  [ -n "$adopted" ] && stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  set -- ${stat##*) }
  [ "$1" != Z ] && [ "${20}" = "$adopted" ]
}
# end_processes PID...: ends each that is still ours, in any state. A stopped process acts
# on TERM only once it is continued, and one that ignores TERM is killed after a bound.
end_processes() {
  local pid deadline=$((SECONDS + 5))
  for pid in "$@"; do
    if ours "$pid"; then
      kill -TERM "$pid" 2>/dev/null || true
      kill -CONT "$pid" 2>/dev/null || true
    fi
  done
  for pid in "$@"; do
    while ours "$pid" && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.05
    done
    ! ours "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
cleanup() {
  local bus
  for bus in "${buses[@]}"; do
    adopt $(pgrep -P "$bus" || true)
  done
  end_processes "${started[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
# The timeout that bounds each test sends TERM; exiting on it runs the cleanup above.
trap 'exit 143' TERM INT

# spawn CMD...: runs CMD in the background and records its id in $spawned.
spawn() {
  "$@" &
  spawned=$!
  adopt "$spawned"
}

# fail MESSAGE: ends the test; where the last wait ran out, says what it waited for.
fail() {
  echo "FAIL: $*" >&2
  [ -z "$waited_in_vain" ] || echo "  (the last wait that ran out: $waited_in_vain)" >&2
  exit 1
}

# Starts a private Xvfb on a free display, of $xvfb_screen (WIDTHxHEIGHT) when it is set,
# and exports DISPLAY.
start_xvfb() {
  local number="$work/display"
  : >"$number"
  # Xvfb picks a free display and writes its number once it accepts clients.
  # -noreset: a server that resets when its last client leaves refuses clients meanwhile.
  spawn Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024}x24" -nolisten tcp -noreset \
    3>"$number" 2>"$work/xvfb.log"
  until_true 20 grep -q . "$number" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$number")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# until_true SECONDS CMD...: retries CMD every 50 ms until it succeeds or time runs out.
# One that runs out leaves in $waited_in_vain what it waited for, where and how long.
waited_in_vain=
until_true() {
  local seconds=$1 deadline=$((SECONDS + $1)) tries=0
  shift
  waited_in_vain=
  until "$@"; do
    tries=$((tries + 1))
    if [ "$SECONDS" -ge "$deadline" ]; then
      waited_in_vain="'$*' did not succeed in $seconds s ($tries tries) on ${WAYLAND_DISPLAY:+Wayland $WAYLAND_DISPLAY and }X display ${DISPLAY:-none}"
      return 1
    fi
    sleep 0.05
  done
}

clipboard_is() {
  [ "$(timeout -k 1 5 xclip -o -selection clipboard 2>/dev/null | od -An -c)" = \
    "$(printf '%s' "$1" | od -An -c)" ]
}

# own_clipboard FILE [TARGET]: a fresh xclip owns CLIPBOARD with FILE's bytes. Ready once
# the owner's window changes: reading a huge text to check would tie xclip up in a transfer
# it never abandons. The xclip before it ends only then, so that its window id cannot be
# handed to the new one.
clip_owner=
owner_changed() { local now; now=$("$xwin" owner 2>/dev/null) && [ "$now" != "$1" ]; }
own_clipboard() {
  local before previous=$clip_owner
  before=$("$xwin" owner 2>/dev/null || true)
  spawn xclip -quiet -selection clipboard -t "${2:-UTF8_STRING}" -i "$1" >/dev/null 2>&1
  clip_owner=$spawned
  until_true 5 owner_changed "$before" || fail "xclip did not take the clipboard"
  [ -z "$previous" ] || end_processes "$previous"
}

# hang_owner: a client that owns CLIPBOARD and never answers takes it from any xclip of
# ours; sets $hung, its id.
hang_owner() {
  [ -z "$clip_owner" ] || end_processes "$clip_owner"
  clip_owner=
  spawn "$xwin" hang-owner >"$work/hang"
  hung=$spawned
  until_true 5 grep -q ready "$work/hang" || fail "hang-owner did not start"
}

# put_clipboard TEXT
put_clipboard() {
  printf '%s' "$1" >"$work/put"
  own_clipboard "$work/put"
  clipboard_is "$1" || fail "xclip holds '$(xclip -o -selection clipboard)', not '$1'"
}

# wait_window PATTERN: prints the id of the first window whose name matches.
wait_window() {
  local id
  until_true 10 sh -c "xdotool search --onlyvisible --name '$1' >'$work/wid' 2>/dev/null" ||
    fail "no window named like '$1'"
  head -n1 "$work/wid"
}

title_of() { xdotool getwindowname "$1"; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }

# pixel WINDOW X Y: the colour at a point of a window as RRGGBB; negative Y counts from the
# bottom.
pixel() {
  import -window "$1" "$work/shot.png"
  local y=$3
  if [ "$y" -lt 0 ]; then
    y=$(($(identify -format '%h' "$work/shot.png") + y))
  fi
  convert "$work/shot.png" -format "%[hex:p{$2,$y}]" info: | cut -c1-6
}
pixel_is() { [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }

# start_tintar: starts the program and sets $app (its id) and $wid (its window).
start_tintar() {
  spawn "$tintar"
  app=$spawned
  wid=$(wait_window '^Farbwert: ')
}

# close_tintar: closes the window as a user would and expects the program to end cleanly.
# One close, as one click: a program that drops it fails.
close_tintar() {
  "$xwin" close "$wid" || fail "could not ask the window to close"
  if ! timeout -k 1 10 tail --pid="$app" -f /dev/null; then
    local state="its window is gone"
    xdotool getwindowname "$wid" >/dev/null 2>&1 && state="its window is still there"
    end_processes "$app"
    fail "the program did not end when its window was closed ($state)"
  fi
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
}

# menu KEYS...: opens a menu and chooses an entry by their access keys.
menu() {
  xdotool windowfocus --sync "$wid"
  xdotool key --delay 100 "$@"
}

# end_and_copy VALUE: End on the focused red slider, then Kopieren; the title, then the
# clipboard must show VALUE.
end_and_copy() {
  xdotool windowfocus --sync "$wid"
  xdotool key End
  until_true 5 title_is "$wid" "Farbwert: $1 [Hintergrund]" || fail "End: $(title_of "$wid")"
  menu alt+b k
  until_true 5 clipboard_is "$1" || fail "copy: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
}

# sanitized CMD...: runs CMD with what a sanitizer build reports (a leak at its end too) in
# files under $work/reports, for a helper that lets go of its standard error and so would
# report to nobody; no_sanitizer_report fails with what they hold. Nothing in a release build.
sanitized() {
  mkdir -p -m 1777 "$work/reports"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/reports/asan" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/reports/ubsan" "$@"
}
no_sanitizer_report() {
  local report
  for report in "$work"/reports/*; do
    [ -s "$report" ] || continue
    fail "$1 reported: $(head -c 4000 "$report")"
  done
}
