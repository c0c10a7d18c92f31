#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Hostile clipboard sources on native Wayland: one that never writes, one that writes a byte
# every half second, one that writes 16 MiB. The window must stay responsive and small. And
# one that offers two text types with different texts, and one that offers plain text only.
#   wayland_hostile.sh TINTAR WL_SOURCE
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard" "$(dirname "$1")/tintar-wayland.so" "$2"
start_sway

source_offers() { as timeout -k 2 5 wl-paste --list-types 2>/dev/null | grep -qx application/x-tintar-test; }

# reads_over N: the source has seen N reads end on the reader's side.
reads_over() { [ "$(grep -c closed "$work/source.out")" -ge "$1" ]; }

# Decimal display, Einfügen, then a step of the red slider: each command waits for the one
# before it to show, and the keys wait for the reads to end, which may hold the window up
# to their deadline.
paste_then_move() {
  until_true 5 reads_over 1 || fail "the start-up paste did not end its read"
  keys alt+m d
  until_true 5 wl_title_is "$app" "Farbwert: 0 [Hintergrund]" ||
    fail "unresponsive after the start-up paste: $(wl_title_of "$app")"
  keys alt+b e
  until_true 5 reads_over 2 || fail "Einfügen did not end its read"
  keys Right
  until_true 5 wl_title_is "$app" "Farbwert: 1 [Hintergrund]" ||
    fail "unresponsive after Einfügen: $(wl_title_of "$app")"
}

echo "- an empty clipboard"
wl_copy 1
end_processes "$wl_owner"
wl_owner=
start_wl_tintar
printf 'closed\nclosed\n' >"$work/source.out"
paste_then_move
empty_peak=$(peak_kib "$app")
wl_close_tintar
echo "  peak ${empty_peak} KiB"

for mode in never slow huge; do
  echo "- a source that $mode"
  spawn "${as_user[@]}" "$bin/wl_source" "$mode" >"$work/source.out"
  source_pid=$spawned
  until_true 5 source_offers || fail "the $mode source did not take the clipboard"
  begin=$(date +%s%N)
  start_wl_tintar
  # No bound on the time itself: a window frozen by the source (17 s with Qt's own
  # clipboard for the slow one) fails the usual waits.
  paste_then_move
  elapsed_ms=$((($(date +%s%N) - begin) / 1000000))
  peak=$(peak_kib "$app")
  [ $((peak - empty_peak)) -lt 8192 ] ||
    fail "peak memory $peak KiB against $empty_peak KiB with an empty clipboard"
  wl_close_tintar
  end_processes "$source_pid"
  echo "  answered after ${elapsed_ms} ms; peak ${peak} KiB"
done

for mode in types plain; do
  colour=FF8000 what="of UTF-8 and plain text the program takes UTF-8"
  [ "$mode" = types ] || colour=336699 what="a colour offered as plain text only is pasted"
  echo "- $what"
  spawn "${as_user[@]}" "$bin/wl_source" "$mode" >"$work/source.out"
  source_pid=$spawned
  until_true 5 source_offers || fail "the $mode source did not take the clipboard"
  start_wl_tintar
  until_true 10 wl_title_is "$app" "Farbwert: $colour [Hintergrund]" ||
    fail "$what: the title reads $(wl_title_of "$app")"
  wl_close_tintar
  end_processes "$source_pid"
done
