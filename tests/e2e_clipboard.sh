#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The X11 clipboard with real clients: a copy that outlives the window, a copy that never
# leaves the clipboard to nobody, a hung owner, a huge text and malformed content.
#   e2e_clipboard.sh TINTAR XWIN OWNER_WATCH
tintar=$1
xwin=$2
owner_watch=$3
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

well_formed() {
  [[ "$(title_of "$wid")" =~ ^Farbwert:\ [0-9A-F]{6}\ \[Hintergrund\]$ ]]
}
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

echo "- a copied value outlives the window"
put_clipboard 0A00AB
start_tintar
menu alt+m d
menu alt+b k
until_true 5 clipboard_is 11206666 || fail "copy: $(xclip -o -selection clipboard)"
close_tintar
clipboard_is 11206666 || fail "gone after closing: '$(xclip -o -selection clipboard)'"
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$holder"
targets=$(timeout -k 2 5 xclip -o -selection clipboard -t TARGETS)
for target in TARGETS UTF8_STRING STRING TEXT text/plain "text/plain;charset=utf-8"; do
  grep -qxF "$target" <<<"$targets" || fail "TARGETS lacks $target: $targets"
done
for target in UTF8_STRING STRING TEXT text/plain "text/plain;charset=utf-8"; do
  [ "$(timeout -k 2 5 xclip -o -selection clipboard -t "$target")" = 11206666 ] ||
    fail "target $target"
done
if timeout -k 2 5 xclip -o -selection clipboard -t image/png >/dev/null 2>&1; then
  fail "holder served image/png"
fi
put_clipboard other
until_true 5 sh -c "! kill -0 $holder 2>/dev/null" || fail "holder $holder still running"

echo "- a copy while the window stays open, pasted back"
start_tintar
# A colour that the paste has to bring back: the window shows another one by then.
xdotool key Right
until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
menu alt+b k
until_true 5 clipboard_is 010000 || fail "copy: '$(xclip -o -selection clipboard)'"
holder=$("$xwin" owner-pid) || fail "no holder"
adopt "$holder"
xdotool key Left
until_true 5 title_is "$wid" "Farbwert: 000000 [Hintergrund]" || fail "Left: $(title_of "$wid")"
menu alt+b e
until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" ||
  fail "paste back: $(title_of "$wid")"
# Copying again replaces our own holder; none is left behind.
menu alt+b k
until_true 5 sh -c "! kill -0 $holder 2>/dev/null" || fail "old holder $holder kept running"
holder=$("$xwin" owner-pid) || fail "no new holder"
adopt "$holder"
close_tintar

echo "- Kopieren hands the clipboard from its owner straight to the program"
# A clipboard manager puts its last entry back whenever the clipboard is left to nobody.
start_tintar
end_and_copy FF0000
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
started+=("$holder")
for round in "after another program's copy" "after its own"; do
  [ "$round" = "after its own" ] || put_clipboard other
  : >"$work/owners"
  spawn "$owner_watch" >"$work/owners"
  watcher=$spawned
  until_true 5 grep -qx ready "$work/owners" || fail "owner_watch did not start"
  menu alt+b k
  until_true 5 clipboard_is FF0000 || fail "copy $round: '$(xclip -o -selection clipboard)'"
  holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard $round"
  started+=("$holder")
  # Every change the server made up to the holder's, as the watcher saw them.
  owner=$("$xwin" owner)
  until_true 5 sh -c '[ "$(tail -n1 "$0")" = "owner $1" ]' "$work/owners" "$owner" ||
    fail "owner_watch never saw the holder's window $owner $round: $(cat "$work/owners")"
  ! grep -qx 'owner 0x0' "$work/owners" ||
    fail "the clipboard was left to nobody $round: $(tr '\n' ' ' <"$work/owners")"
  kill "$watcher"
done
close_tintar
put_clipboard other

echo "- an owner that never answers"
hang_owner
begin=$(date +%s%N)
start_tintar
elapsed_ms=$((($(date +%s%N) - begin) / 1000000))
# No bound on the time itself: a window frozen by the owner (15 s with Qt's own clipboard)
# fails the usual wait for the window, and a menu that froze fails the usual wait below.
until_true 5 pixel_is "$wid" 10 -4 000000 || fail "swatch not black"
menu alt+b e
menu alt+m d
until_true 5 title_is "$wid" "Farbwert: 0 [Hintergrund]" || fail "unresponsive after paste"
close_tintar
end_processes "$hung"
echo "  window after ${elapsed_ms} ms"

echo "- a 16 MiB text"
start_tintar
empty_peak=$(peak_kib "$app")
close_tintar
head -c $((16 << 20)) /dev/zero | tr '\0' A >"$work/huge"
own_clipboard "$work/huge"
start_tintar
until_true 5 pixel_is "$wid" 10 -4 000000 || fail "swatch not black"
title_is "$wid" "Farbwert: 000000 [Hintergrund]" || fail "title: $(title_of "$wid")"
huge_peak=$(peak_kib "$app")
[ $((huge_peak - empty_peak)) -lt 10240 ] ||
  fail "peak memory $huge_peak KiB against $empty_peak KiB with an empty clipboard"
close_tintar
echo "  peak ${huge_peak} KiB, against ${empty_peak} KiB"

echo "- malformed content"
printf '\xff\xfe\x80AB' >"$work/bad-utf8"
printf 'FF\0000' >"$work/nul"
printf '\x89PNG\r\n\x1a\n' >"$work/png"
for kind in bad-utf8 nul png; do
  target=UTF8_STRING
  [ "$kind" = png ] && target=image/png
  own_clipboard "$work/$kind" "$target"
  start_tintar
  well_formed || fail "$kind: title $(title_of "$wid")"
  close_tintar
done

echo "e2e clipboard: passed"
