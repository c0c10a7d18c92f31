#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The X11 clipboard when someone is late: the program itself, held up after its start-up
# request went out; an owner that never answers Einfügen; a holder that never confirms.
#   e2e_late.sh TINTAR XWIN ANSWER_ON_CUE
tintar=$1
xwin=$2
answer_on_cue=$3
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

now_ms() { echo $(($(date +%s%N) / 1000000)); }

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
# takes the key only then; the key alone takes a few.
begin=$(now_ms)
xdotool key e Right
until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
elapsed=$(($(now_ms) - begin))
[ "$elapsed" -lt 150 ] || fail "the key took effect only after $elapsed ms"
# Nor does the read, once it gives up, change anything.
sleep 0.5
title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "after the read: $(title_of "$wid")"
close_tintar
kill "$hung"
echo "  the key after Einfügen in $elapsed ms"

echo "- a holder that never confirms neither holds the window nor outlives its deadline"
mkdir "$work/late"
cp "$tintar" "$work/late/tintar"
printf late >"$work/late/late.txt"
# Takes the selection with a process of its own, which keeps the handshake open, and ends.
cat >"$work/late/tintar-clipboard" <<SCRIPT
#!/bin/sh
xclip -quiet -selection clipboard -i "$work/late/late.txt" >/dev/null 2>&1 &
echo \$! >"$work/late/pid"
exit 0
SCRIPT
chmod +x "$work/late/tintar-clipboard"
tintar="$work/late/tintar"
start_tintar
xdotool key Right
until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
menu alt+b k
begin=$(now_ms)
xdotool key Right
until_true 5 title_is "$wid" "Farbwert: 020000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
elapsed=$(($(now_ms) - begin))
# The holder's deadline is 2 s.
[ "$elapsed" -lt 1000 ] || fail "the key after Kopieren took effect only after $elapsed ms"
until_true 5 test -s "$work/late/pid" || fail "the late holder did not start"
late=$(cat "$work/late/pid")
started+=("$late")
until_true 10 sh -c "! kill -0 $late 2>/dev/null" || fail "the late holder's xclip is still running"
until_true 5 clipboard_is 010000 ||
  fail "the copy is lost: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
close_tintar
echo "  the key after Kopieren in $elapsed ms"
