#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland clipboard module that cannot be loaded: the program says why on standard
# error, and still runs on Qt's clipboard, where it stays without a window while that holds
# its copy; but not when a script waits for it with --print.
#   wayland_module.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard"
printf 'not a shared object\n' >"$bin/tintar-wayland.so"
chmod 644 "$bin/tintar-wayland.so"
start_sway

echo "- a module that does not load is named, with the loader's reason"
: >"$work/err"
: >"$work/printed"
chmod 666 "$work/err" "$work/printed"
spawn "${as_user[@]}" env QT_QPA_PLATFORM=wayland sh -c \
  'printed=$("$0" --print 2>"$1"); printf "%s" "$printed" >"$2"; wait' \
  "$bin/tintar" "$work/err" "$work/printed"
script=$spawned
until_true 10 pgrep -P "$script" -x tintar >"$work/app" || fail "the program did not start"
app=$(cat "$work/app")
until_true 20 has_window "$app" || fail "the program shows no window on sway"
until_true 5 grep -qF "tintar: das Wayland-Modul lädt nicht ($bin/tintar-wayland.so:" "$work/err" ||
  fail "standard error: $(cat "$work/err")"
keys End alt+b k
until_true 5 wl_clipboard_is FF0000 || fail "Qt's clipboard: '$(as wl-paste 2>&1)'"
wl_close_window
until_true 5 eval '! has_window "$app"' || fail "the window did not close"
until_true 5 test -s "$work/printed" || fail "the script still waits for --print"
[ "$(cat "$work/printed")" = FF0000 ] || fail "printed '$(cat "$work/printed")'"

echo "- without --print it stays for its copy, until another client copies"
start_wl_tintar
keys End alt+b k
until_true 5 wl_clipboard_is FF0000 || fail "Qt's clipboard: '$(as wl-paste 2>&1)'"
wl_close_window
until_true 5 eval '! has_window "$app"' || fail "the window did not close"
wl_clipboard_is FF0000 || fail "after closing: '$(as wl-paste 2>&1)'"
kill -0 "$app" 2>/dev/null || fail "the program ended with its copy"
wl_copy other
wl_wait_end
