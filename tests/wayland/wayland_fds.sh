#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# On native Wayland, started with standard error closed, the program and its holder still
# copy: no connection may land on descriptor 2.
#   wayland_fds.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard" "$(dirname "$1")/tintar-wayland.so"
start_sway

echo "- the holder started with standard error closed keeps its text"
answer=$(printf 336699 | as "$bin/tintar-wayland-clipboard" 2>&-)
[ "$answer" = ok ] || fail "the holder answered '$answer'"
until_true 5 wl_clipboard_is 336699 || fail "holder: '$(as wl-paste 2>&1)'"
wl_copy other
running() { ours_running >"$work/ours"; }
until_true 5 eval '! running' || fail "still running: $(cat "$work/ours")"

for closed in '<&-' '>&-' '2>&-'; do
  echo "- the program started with $closed copies"
  spawn "${as_user[@]}" env QT_QPA_PLATFORM=wayland sh -c "exec \"\$0\" $closed" "$bin/tintar"
  app=$spawned
  until_true 20 has_window "$app" || fail "the program shows no window on sway"
  until_true 10 wl_title_is "$app" "Farbwert: 000000 [Hintergrund]" ||
    fail "title: $(wl_title_of "$app")"
  keys End
  until_true 5 wl_title_is "$app" "Farbwert: FF0000 [Hintergrund]" ||
    fail "the window took no key: $(wl_title_of "$app")"
  keys alt+b k
  until_true 5 wl_clipboard_is FF0000 || fail "after Kopieren: '$(as wl-paste 2>&1)'"
  wl_owner=
  wl_close_tintar
  wl_clipboard_is FF0000 || fail "after closing: '$(as wl-paste 2>&1)'"
  wl_copy other
  until_true 5 eval '! running' || fail "still running: $(cat "$work/ours")"
done
