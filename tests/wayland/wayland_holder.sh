#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Wayland holder against readers whose pipe holds one page (4 KiB) of a text several
# times longer: one that stops reading holds it up no longer than its write's deadline, and
# one that reads slowly gets every byte of a text beyond ASCII. Each time the holder ends as
# it should, and a sanitizer build finds nothing to report at its end.
#   wayland_holder.sh TINTAR WL_READER
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$(dirname "$1")/tintar-wayland-clipboard" "$2"
start_sway

text=$work/text
for _ in $(seq 2300); do printf 'Grün €'; done >"$text"
size=$(wc -c <"$text")

# hold FILE: the holder takes FILE's text, as the program hands it over, and holds it.
hold() {
  local answer
  answer=$(sanitized as "$bin/tintar-wayland-clipboard" <"$1")
  [ "$answer" = ok ] || fail "the holder answered '$answer'"
}

# pasted_whole: wl-paste gets the whole text, unchanged.
pasted_whole() {
  as timeout -k 2 5 wl-paste --no-newline >"$work/pasted" 2>"$work/paste.err" &&
    cmp -s "$work/pasted" "$text"
}
pasted() { echo "$(wc -c <"$work/pasted") of $size bytes $(cat "$work/paste.err")"; }

holder_gone() { ! ours_running >"$work/ours"; }

echo "- a reader that stops reading holds the holder up only until its write gives up"
hold "$text"
pasted_whole || fail "the first paste got $(pasted)"
spawn "${as_user[@]}" "$bin/wl_reader" stall >"$work/reader.out" 2>"$work/reader.err"
reader=$spawned
until_true 5 grep -qx full "$work/reader.out" ||
  fail "the reader's pipe did not fill: $(cat "$work/reader.out" "$work/reader.err")"
# The reader keeps its full pipe open and reads nothing.
pasted_whole || fail "a paste while the reader stalls got $(pasted)"
until_true 5 grep -qx 'hung up' "$work/reader.out" || fail "the holder never gave up its write"
end_processes "$reader"
wl_copy other
until_true 5 holder_gone || fail "still running once another client copied: $(cat "$work/ours")"
no_sanitizer_report tintar-wayland-clipboard

echo "- a reader that reads slowly gets every byte of a text beyond ASCII"
hold "$text"
as timeout -k 2 20 "$bin/wl_reader" slow >"$work/read" 2>"$work/reader.err" ||
  fail "the reader failed: $(cat "$work/reader.err")"
cmp -s "$work/read" "$text" ||
  fail "the reader got $(wc -c <"$work/read") of $size bytes: $(cmp "$work/read" "$text" 2>&1 || true)"
# Only a writer that had to wait for the reader shows what this is about.
fulls=$(sed -n 's/^found the pipe full \([0-9]*\) times$/\1/p' "$work/reader.err")
[ "${fulls:-0}" -ge 2 ] || fail "the pipe was full only ${fulls:-0} times"
wl_copy other
until_true 5 holder_gone || fail "still running once another client copied: $(cat "$work/ours")"
no_sanitizer_report tintar-wayland-clipboard
echo "  $size bytes through a pipe found full $fulls times"
