#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Einfügen on native Wayland when the source is late: one that never writes and one that
# trickles do not hold the window, an answer that comes in time is applied, whole where it
# comes in two parts, and one that comes after the user moved a slider is not applied.
#   wayland_late.sh TINTAR WL_SOURCE
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard" "$(dirname "$1")/tintar-wayland.so" "$2"
start_sway

now_ms() { echo $(($(date +%s%N) / 1000000)); }
source_offers() { as timeout -k 2 5 wl-paste --list-types 2>/dev/null | grep -qx application/x-tintar-test; }
said() { grep -c "$@" "$work/source.out" || true; }
# said_more N PATTERN...: the source has said more than N lines like these.
said_more() { local n=$1; shift; [ "$(said "$@")" -gt "$n" ]; }

# start_source MODE: a hostile source of ours takes the clipboard; sets $source_pid.
start_source() {
  spawn "${as_user[@]}" "$bin/wl_source" "$1" >"$work/source.out"
  source_pid=$spawned
  until_true 5 source_offers || fail "the $1 source did not take the clipboard"
}

# start_beside_source MODE: the program, once the source of that mode has the clipboard,
# and once the start-up paste has ended its read.
start_beside_source() {
  start_source "$1"
  start_wl_tintar
  until_true 5 said_more 0 closed || fail "the start-up paste did not end its read"
}

# paste_and KEY...: opens Bearbeiten and sends Einfügen and then KEYs at once, from a
# virtual keyboard that waits a moment after it appears (as keys does) and after the menu
# opens; sets $sent to the time the keys had gone out.
paste_and() {
  [ "$(node_of "$app" | jq .focused)" = true ] || as swaymsg "[pid=$app] focus" >/dev/null
  local key sequence=(-s 200 -M alt -k b -m alt -s 300 -k e)
  for key in "$@"; do sequence+=(-k "$key"); done
  as wtype "${sequence[@]}"
  sent=$(now_ms)
}

# ms_until_title TITLE: waits up to 5 s for the window's title; prints the time since $sent.
ms_until_title() {
  local deadline=$((SECONDS + 5))
  until wl_title_is "$app" "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "title: $(wl_title_of "$app"), not $1"
  done
  echo $(($(now_ms) - sent))
}

for mode in never slow; do
  what="never writes"
  [ "$mode" = never ] || what="writes a byte every half second"
  echo "- Einfügen from a source that $what does not hold the window"
  start_beside_source "$mode"
  wl_title_is "$app" "Farbwert: 000000 [Hintergrund]" || fail "title: $(wl_title_of "$app")"
  # A window that waits out the read's deadline (300 ms) takes the key only once the read
  # has ended; one that goes on answering takes it while the read still waits. Told by
  # what comes first, not by a time.
  paste_and Right
  deadline=$((SECONDS + 5))
  until wl_title_is "$app" "Farbwert: 010000 [Hintergrund]"; do
    if said_more 1 closed && ! wl_title_is "$app" "Farbwert: 010000 [Hintergrund]"; then
      fail "the key took effect only after Einfügen's read had ended (the source saw it end first)"
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "title: $(wl_title_of "$app") 5 s after Einfügen and Right"
  done
  elapsed=$(($(now_ms) - sent))
  until_true 5 said_more 1 closed || fail "Einfügen did not end its read"
  title_now=$(wl_title_of "$app")
  [ "$title_now" = "Farbwert: 010000 [Hintergrund]" ] || fail "after the read: $title_now"
  wl_close_tintar
  end_processes "$source_pid"
  echo "  the key after Einfügen in $elapsed ms"
done

# answer_in_time: cues the source and expects its answer; fails only where no answer got
# out at all. False where it came too late to tell what the program does with it: the
# program must still be waiting (its deadline is 300 ms from its request).
answer_in_time() {
  local before answer
  before=$(said -e answered -e 'too late')
  kill -USR1 "$source_pid"
  until_true 5 said_more "$before" -e answered -e 'too late' ||
    fail "the source did not answer its cue"
  answer=$(grep -e answered -e 'too late' "$work/source.out" | tail -n1)
  echo "  the source $answer"
  [[ $answer =~ ^answered\ after\ ([0-9]+)\ ms$ ]] && [ "${BASH_REMATCH[1]}" -lt 200 ]
}

# The source that pauses writes 33 at once and 6699 on its cue: a read that took the first
# part for the whole would paste nothing.
for mode in pause cue; do
  what="comes"
  [ "$mode" = cue ] || what="comes in two parts, a pause between them,"
  echo "- an answer that $what while nothing else happened is applied"
  start_beside_source "$mode"
  for attempt in 1 2 3 4; do
    [ "$attempt" -lt 4 ] || fail "the $mode source never answered within the read's" \
      "deadline; what it saw last: $(tail -n 4 "$work/source.out" | tr '\n' ' ')"
    asked=$(said asked)
    paste_and
    until_true 5 said_more "$asked" asked || fail "Einfügen asked nothing"
    answer_in_time && break
  done
  until_true 5 wl_title_is "$app" "Farbwert: 336699 [Hintergrund]" ||
    fail "the answer from the $mode source was not applied: $(wl_title_of "$app")"
  if [ "$mode" = pause ]; then
    wl_close_tintar
    end_processes "$source_pid"
  fi
done

echo "- an answer that comes after the user moved a slider is not applied"
red=$((0x33))
for attempt in 1 2 3 4; do
  [ "$attempt" -lt 4 ] || fail "the source never answered within the read's deadline"
  red=$((red + 1))
  moved=$(printf 'Farbwert: %02X6699 [Hintergrund]' "$red")
  paste_and Right
  ms_until_title "$moved" >/dev/null
  answer_in_time && break
done
# Time for an answer applied after all to show.
sleep 0.5
title_now=$(wl_title_of "$app")
[ "$title_now" = "$moved" ] || fail "the late answer was applied: $title_now, not $moved"
wl_close_tintar
end_processes "$source_pid"
