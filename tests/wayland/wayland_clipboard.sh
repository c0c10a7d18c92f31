#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard on native Wayland with real clients: the start-up paste, a copy that
# outlives the window, and nothing of ours left once another client copies.
#   wayland_clipboard.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard" "$(dirname "$1")/tintar-wayland.so"
start_sway

echo "- a colour on the clipboard becomes the starting colour"
wl_copy FF8000
start_wl_tintar
until_true 10 wl_title_is "$app" "Farbwert: FF8000 [Hintergrund]" ||
  fail "title: $(wl_title_of "$app")"

echo "- a copied value outlives the window"
keys Left
until_true 5 wl_title_is "$app" "Farbwert: FE8000 [Hintergrund]" ||
  fail "the window took no key: $(wl_title_of "$app")"
keys alt+b k
until_true 5 wl_clipboard_is FE8000 || fail "after Kopieren: '$(as wl-paste)'"
# wl-copy lost the selection to us and ended by itself.
wl_owner=
wl_close_tintar
wl_clipboard_is FE8000 || fail "after closing: '$(as wl-paste 2>&1)'"

echo "- nothing of ours remains once another client copies"
ours_running >/dev/null || fail "nothing holds the copy"
wl_copy other
running() { ours_running >"$work/ours"; }
until_true 5 eval '! running' || fail "still running: $(cat "$work/ours")"

echo "- without its holder the program keeps the copy itself, until another client copies"
install_bin bare "$1" "$(dirname "$1")/tintar-wayland.so"
start_wl_tintar
keys alt+m d alt+b k
until_true 5 wl_clipboard_is 0 || fail "after Kopieren: '$(as wl-paste)'"
wl_close_window
until_true 5 eval '! has_window "$app"' || fail "the window did not close"
wl_clipboard_is 0 || fail "after closing: '$(as wl-paste 2>&1)'"
wl_copy other
wl_wait_end

echo "- Einfügen takes what another client copied"
bin=$work/bin
start_wl_tintar
wl_copy 0000ff
keys alt+b e
until_true 5 wl_title_is "$app" "Farbwert: 0000FF [Hintergrund]" ||
  fail "after Einfügen: $(wl_title_of "$app")"
wl_close_tintar
