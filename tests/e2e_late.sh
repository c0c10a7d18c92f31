#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The X11 clipboard when someone is late: the program itself, held up after its start-up
# request went out; an owner that never answers Einfügen; a holder that never confirms.
#   e2e_late.sh TINTAR XWIN ANSWER_ON_CUE
tintar=$1
program=$1
xwin=$2
answer_on_cue=$3
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# copy_beside DIR: the program, started beside DIR's tintar-clipboard, moves red to 01 and
# copies.
copy_beside() {
  cp "$program" "$1/tintar"
  chmod +x "$1/tintar-clipboard"
  tintar="$1/tintar"
  start_tintar
  xdotool key Right
  until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
  menu alt+b k
}

echo "- a program held up after its start-up request still takes the answer that came in time"
mkfifo "$work/cue"
spawn "$answer_on_cue" C0FFEE "$work/cue" >"$work/owner.out"
exec 7>"$work/cue"
until_true 5 grep -q ready "$work/owner.out" || fail "answer_on_cue did not start"
spawn "$tintar"
app=$spawned
until_true 10 grep -q asked "$work/owner.out" || fail "the program asked nothing"
kill -STOP "$app"
echo >&7
# Held for longer than the read's deadline (0.3 s), while the answer waits for it.
sleep 1
kill -CONT "$app"
wid=$(wait_window '^Farbwert: ')
until_true 5 title_is "$wid" "Farbwert: C0FFEE [Hintergrund]" || fail "title: $(title_of "$wid")"
close_tintar
exec 7>&-

echo "- Einfügen from an owner that never answers does not hold the window"
hang_owner
start_tintar
menu alt+b
# Einfügen and the next key at once: a window that waits out the read's deadline (300 ms)
# takes the key only then, however fast the machine. The owner cannot see the read end, so
# the deadline itself is the line: no window that waits can take the key before it.
begin=$(now_ms)
xdotool key e Right
until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
elapsed=$(($(now_ms) - begin))
[ "$elapsed" -lt 300 ] || fail "the key took effect only after $elapsed ms, the read's deadline"
# Nor does the read, once it gives up, change anything.
sleep 0.5
title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "after the read: $(title_of "$wid")"
close_tintar
end_processes "$hung"
echo "  the key after Einfügen in $elapsed ms"

echo "- a holder that never confirms neither holds the window nor outlives its deadline"
mkdir "$work/late"
printf late >"$work/late/late.txt"
# Takes the selection with a process of its own, which keeps the handshake open, and ends;
# late enough that no input of the program's comes after it, so that the program's own
# idea of the time is older than the selection's.
cat >"$work/late/tintar-clipboard" <<SCRIPT
#!/bin/sh
(sleep 0.5; exec xclip -quiet -selection clipboard -i "$work/late/late.txt") 2>/dev/null &
echo \$! >"$work/late/pid"
exit 0
SCRIPT
copy_beside "$work/late"
begin=$(now_ms)
xdotool key Right
until_true 5 title_is "$wid" "Farbwert: 020000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
elapsed=$(($(now_ms) - begin))
# The holder's deadline is 2 s.
[ "$elapsed" -lt 1000 ] || fail "the key after Kopieren took effect only after $elapsed ms"
until_true 5 test -s "$work/late/pid" || fail "the late holder did not start"
late=$(cat "$work/late/pid")
adopt "$late"
until_true 5 clipboard_is late || fail "the late holder never took the selection"
until_true 10 sh -c "! kill -0 $late 2>/dev/null" || fail "the late holder's xclip is still running"
until_true 5 clipboard_is 010000 ||
  fail "the copy is lost: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
close_tintar
echo "  the key after Kopieren in $elapsed ms"

echo "- a failed holder's process that sets the selection after the program took it back, and"
echo "  ends, leaves the copy to the program, not to nobody"
mkdir "$work/stray"
printf stray >"$work/stray/stray.txt"
# Fails at once, but leaves a process outside its group, which the program cannot end: it
# takes the selection a moment after the program took the copy back, and then goes.
cat >"$work/stray/tintar-clipboard" <<SCRIPT
#!/bin/sh
setsid sh -c '
  echo \$\$ >"$work/stray/pid"
  sleep 0.2
  xclip -quiet -selection clipboard -i "$work/stray/stray.txt" 2>/dev/null &
  xclip=\$!
  i=0
  until [ "\$(xclip -o -selection clipboard 2>/dev/null)" = stray ] || [ \$i -ge 100 ]; do
    sleep 0.02
    i=\$((i + 1))
  done
  [ \$i -lt 100 ] && echo took >"$work/stray/took"
  kill \$xclip
' </dev/null >/dev/null 2>&1 &
# Out of the group before the program ends the group.
until [ -s "$work/stray/pid" ]; do sleep 0.01; done
exit 1
SCRIPT
copy_beside "$work/stray"
until_true 5 test -s "$work/stray/pid" || fail "the stray process did not start"
adopt "$(cat "$work/stray/pid")"
until_true 5 test -s "$work/stray/took" || fail "the stray process never took the selection"
until_true 5 clipboard_is 010000 ||
  fail "the copy is lost: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
close_tintar
