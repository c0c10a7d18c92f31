#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program leaves no process behind, with a session bus or without one (where libdbus
# would start a bus of its own with dbus-launch), and uses the bus that dbus-launch started
# for the X display before it, where a screen reader finds it.
#   no_session_bus.sh TINTAR XWIN
tintar=$1
xwin=$2
here=$(dirname "$0")
source "$here/../x11_lib.sh"
source "$here/a11y_lib.sh"
command -v dbus-launch >/dev/null || fail "no dbus-launch: the test would show nothing"

# Every process the program starts inherits this; none may be left once it has ended.
mark="TINTAR_TEST_RUN=$work"
# left_behind [MARK]: lists (and will end) the processes that carry MARK, the program's by
# default.
left_behind() {
  local proc found=1
  for proc in /proc/[0-9]*; do
    if { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | grep -qxF "${1:-$mark}"; then
      echo "${proc#/proc/} $({ tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null)"
      started+=("${proc#/proc/}")
      found=0
    fi
  done
  return $found
}

# run BUS: starts the program with the session bus BUS (empty: none at all), sets $app
# and $wid.
run() {
  if [ -n "$1" ]; then
    spawn env "$mark" DBUS_SESSION_BUS_ADDRESS="$1" "$tintar"
  else
    spawn env -u DBUS_SESSION_BUS_ADDRESS "$mark" "$tintar"
  fi
  app=$spawned
  wid=$(wait_window '^Farbwert: ')
}
# A program still running what it started after its window closed (dbus-launch, say, the
# moment it forks its bus) has not left it behind yet: its end is waited for first.
ends_clean() {
  close_tintar
  if left_behind >"$work/left"; then
    fail "$1: still running after the program ended: $(cat "$work/left")"
  fi
}

start_xvfb
put_clipboard 0A80FF

echo "- without a session bus"
run ""
ends_clean "without a session bus"

echo "- with a session bus"
spawn dbus-daemon --session --nofork --print-address=3 3>"$work/own-bus" 2>"$work/own-bus.log"
buses+=("$spawned")
until_true 20 grep -q . "$work/own-bus" || fail "no session bus: $(cat "$work/own-bus.log")"
run "$(head -n1 "$work/own-bus")"
ends_clean "with a session bus"

echo "- the session bus dbus-launch started for the display, with the accessibility bus"
# As a screen reader started in a session without a bus would have it. dbus-launch names
# that bus by the machine's id, which a bare tree (the other release's) may lack.
machine=$(head -n1 /var/lib/dbus/machine-id 2>/dev/null || head -n1 /etc/machine-id 2>/dev/null ||
  true)
if [ ${#machine} -ne 32 ]; then
  echo "  skipped: no machine id, by which dbus-launch names the bus of a display"
else
  env TINTAR_TEST_BUS="$work" dbus-launch --autolaunch="$machine" --sh-syntax >"$work/launched" ||
    fail "dbus-launch did not start a bus for the display"
  source "$work/launched"
  left_behind "TINTAR_TEST_BUS=$work" >/dev/null || fail "dbus-launch left no bus to test with"
  start_a11y_bus "$DBUS_SESSION_BUS_ADDRESS"
  run ""
  timeout -k 5 60 /usr/bin/python3 "$here/a11y_check.py" tree hex "$(title_of "$wid")"
  ends_clean "beside the display's bus"
fi

echo "no session bus: passed"
