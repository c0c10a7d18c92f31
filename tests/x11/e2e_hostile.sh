#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The X11 paste against owners and clients that answer late, badly or not at all, and a
# start-up paste that none of them holds back.
#   e2e_hostile.sh TINTAR XWIN HOSTILE
tintar=$1
xwin=$2
hostile=$3
source "$(dirname "$0")/../x11_lib.sh"
start_xvfb

colour() { title_of "$wid" | cut -d' ' -f2; }
colour_is() { [ "$(colour)" = "$1" ]; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
# For peak memory: AddressSanitizer keeps freed memory in quarantine, where a flood of
# events, each freed at once, would count as growth.
start_measured() { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" start_tintar; }

# barrier: a menu command whose effect shows, so that every command before it has been
# handled; fails when the window does not answer within the usual wait.
barrier() {
  local want=Vordergrund
  title_of "$wid" | grep -q Vordergrund && want=Hintergrund
  menu alt+b v
  until_true 5 sh -c "xdotool getwindowname $wid | grep -qF '[$want]'" ||
    fail "the window does not answer: $(title_of "$wid")"
}
paste() {
  menu alt+b e
  barrier
}
# left, right: move the red slider one step and wait until the title shows it.
left() { step Left; }
right() { step Right; }
step() {
  local before
  before=$(colour)
  xdotool key "$1"
  until_true 5 sh -c "! xdotool getwindowname $wid | grep -qF ' $before '" ||
    fail "$1 did nothing: $(title_of "$wid")"
}

# hostile_owner MODE ARGS...: an owner of ours takes the clipboard; its id is $owner.
hostile_owner() {
  [ -z "$clip_owner" ] || end_processes "$clip_owner"
  clip_owner=
  : >"$work/said"
  spawn "$hostile" "$@" >"$work/said"
  owner=$spawned
  until_true 5 said ready || fail "hostile $1 did not start"
}
said() { grep -qx "$1" "$work/said"; }
stop_owner() {
  end_processes "$owner"
  wait "$owner" 2>/dev/null || true
}

echo "- an owner that answers late once, then an ordinary owner"
hostile_owner late 0000FF
start_tintar
until_true 5 said asked || fail "the start-up paste did not ask the owner"
colour_is 000000 || fail "start-up paste: $(title_of "$wid")"
# Once a command has been handled, the start-up paste's answer is late, whenever it comes.
barrier
kill -USR1 "$owner"
until_true 5 said answered || fail "the late answer never came"
barrier
colour_is 000000 || fail "the late answer was taken: $(title_of "$wid")"
for value in 33CC66 6633CC 996600; do
  put_clipboard "$value"
  paste
  colour_is "$value" || fail "paste of $value after the late answer: $(title_of "$wid")"
done
close_tintar
stop_owner

echo "- the program's own holder paused during a paste"
put_clipboard 3366CC
start_tintar
colour_is 3366CC || fail "start-up paste: $(title_of "$wid")"
menu alt+b k
until_true 5 clipboard_is 3366CC || fail "copy: '$(xclip -o -selection clipboard)'"
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$holder"
left
kill -STOP "$holder"
paste
colour_is 3266CC || fail "paste from a paused holder: $(title_of "$wid")"
kill -CONT "$holder"
paste
colour_is 3366CC || fail "paste after the holder resumed: $(title_of "$wid")"
for _ in 1 2 3; do
  left
  copied=$(colour)
  menu alt+b k
  until_true 5 clipboard_is "$copied" || fail "copy of $copied: '$(xclip -o -selection clipboard)'"
  left
  paste
  colour_is "$copied" || fail "paste back of $copied: $(title_of "$wid")"
done
close_tintar

echo "- a client flooding the paste window"
hang_owner
start_measured
paste
barrier
quiet_peak=$(peak_kib "$app")
close_tintar
end_processes "$hung"
hostile_owner flood 3
start_measured
until_true 5 said flooding || fail "the start-up paste did not reach the flooding owner"
paste
barrier
until_true 10 said flooded || fail "the flood did not end"
barrier
flood_peak=$(peak_kib "$app")
# AddressSanitizer's allocator keeps more of what it freed in its size classes: a flood that
# stayed would still be 16 MiB.
bound=4096
[ -z "${ASAN_OPTIONS:-}" ] || bound=8192
[ $((flood_peak - quiet_peak)) -lt "$bound" ] ||
  fail "peak memory $flood_peak KiB after the flood against $quiet_peak KiB without"
# The next paste lands, whatever is still queued for the program: it reads through that
# first, and meanwhile no other command may come, which would be taken as the user's.
put_clipboard 00CC33
menu alt+b e
until_true 10 colour_is 00CC33 || fail "the paste after the flood: $(title_of "$wid")"
close_tintar
stop_owner
echo "  peak ${flood_peak} KiB flooded, ${quiet_peak} KiB quiet"

echo "- a paste after a flood the program could not keep up with"
# Held stopped, the program reads nothing: the whole flood waits in the server for it, as
# it would for a program slower than the client that floods it.
hostile_owner flood 2
start_tintar
until_true 5 said flooding || fail "the start-up paste did not reach the flooding owner"
kill -STOP "$app"
until_true 10 said flooded || { kill -CONT "$app"; fail "the flood did not end"; }
stop_owner
put_clipboard 3300CC
kill -CONT "$app"
menu alt+b e
until_true 10 colour_is 3300CC || fail "the paste after a flood still queued: $(title_of "$wid")"
close_tintar

echo "- an owner that rewrites its answer while it is read"
hostile_owner rewrite 123456 999999
start_tintar
whole=0
for _ in $(seq 10); do
  right
  before=$(colour)
  paste
  case "$(colour)" in
    123456) whole=$((whole + 1)) ;;
    "$before") ;;
    *) fail "took a value that was never whole: $(title_of "$wid")" ;;
  esac
done
echo "  the whole answer taken $whole times of 10"
# Every other answer stands as it was written: a reader that takes none is broken too.
[ "$whole" -gt 0 ] || fail "no answer taken, not even one that was never rewritten"
close_tintar
stop_owner

echo "- an answer that is not text"
hostile_owner type INTEGER FF0000
start_tintar
colour_is 000000 || fail "start-up paste took INTEGER: $(title_of "$wid")"
paste
colour_is 000000 || fail "paste took INTEGER: $(title_of "$wid")"
close_tintar
stop_owner

echo "- an owner that offers only STRING"
printf 'FF80\xb500' >"$work/latin1"
own_clipboard "$work/latin1" STRING
start_tintar
colour_is 000000 || fail "a Latin-1 byte was dropped: $(title_of "$wid")"
printf 'FF8000' >"$work/string"
own_clipboard "$work/string" STRING
paste
colour_is FF8000 || fail "STRING paste: $(title_of "$wid")"
close_tintar

echo "- the start-up paste"
put_clipboard 0099FF
start_tintar
colour_is 0099FF || fail "first title: $(title_of "$wid")"
close_tintar
hang_owner
# The usual waits, no time: a window held back by the owner fails them.
start_tintar
barrier
put_clipboard 0099FF
paste
colour_is 0099FF || fail "paste after a hung start-up read: $(title_of "$wid")"
close_tintar
end_processes "$hung"

echo "e2e hostile: passed"
