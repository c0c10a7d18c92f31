#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard on a headless mutter, which has no data-control: the start-up paste and
# Einfügen land; Kopieren by key and through AT-SPI lands after another client has copied;
# the program ends with its window, nothing of ours remains, and mutter keeps the copy.
#   mutter_clipboard.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/weston_lib.sh"
source "$(dirname "$0")/mutter_lib.sh"
install_weston_bin "$1"
start_mutter

start_mutter_tintar() {
  spawn "${as_user[@]}" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" "$bin/tintar"
  app=$spawned
  until_true 20 mutter_title >/dev/null || fail "the program shows no window on mutter"
}

echo "- a colour on the clipboard becomes the starting colour"
mutter_copy FF8000
start_mutter_tintar
until_true 10 mutter_title_is "Farbwert: FF8000 [Hintergrund]" || fail "title: $(mutter_title)"

echo "- Einfügen takes what another client copied"
mutter_copy 336699
# Keys only once the window has the focus back from wl-copy's surface.
until_true 10 session active || fail "the window does not get the focus back"
mutter_menu b e Einfügen
until_true 10 mutter_title_is "Farbwert: 336699 [Hintergrund]" ||
  fail "after Einfügen: $(mutter_title)"

echo "- Kopieren by key lands after another client has copied"
mutter_copy other
until_true 10 session active || fail "the window does not get the focus back"
# Home twice is Home once, so a key that the window, just focused again, missed is sent
# again.
mutter_key_until Home "Farbwert: 006699 [Hintergrund]" Rot 0 ||
  fail "the window takes no keys: $(mutter_title)"
mutter_menu b k Kopieren
slow_clipboard_is 5 006699 || fail "after Kopieren: '$(as wl-paste 2>&1)'"

echo "- Kopieren through AT-SPI lands after another client has copied"
mutter_copy other
# No key now: the newest input the window has seen is older than wl-copy's selection, all
# but the focus, which the window gets back once wl-copy's surface is gone.
until_true 10 session active || fail "the window does not get the focus back"
session press Kopieren || fail "no Kopieren through AT-SPI"
slow_clipboard_is 5 006699 || fail "after Kopieren through AT-SPI: '$(as wl-paste 2>&1)'"

echo "- the program ends with its window, and mutter keeps the copy"
# Alt+F4 closes a window on mutter.
mutter_keys alt+F4
timeout -k 1 10 tail --pid="$app" -f /dev/null || fail "the program still runs after its window closed"
wait "$app" || fail "exit status $?"
ours_running | grep -v "$work/wl/" >"$work/ours" && fail "still running: $(cat "$work/ours")"
slow_clipboard_is 5 006699 || fail "after closing: '$(as wl-paste 2>&1)'"
