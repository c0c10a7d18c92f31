#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Under sway's XWayland, the program as the first X window: sway hands the clipboard to X
# only once an X window has the focus, so the start-up read finds nothing before that.
#   xwayland_first.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-clipboard"
start_sway xwayland

echo "- XWayland: a colour copied on Wayland becomes the starting colour of the first X window"
spawn "${as_user[@]}" wl-copy --foreground FF8000
until_true 5 sh -c '[ "$("$@" wl-paste -n 2>/dev/null)" = FF8000 ]' sh "${as_user[@]}" ||
  fail "wl-copy did not take the clipboard"
spawn "${as_user[@]}" env QT_QPA_PLATFORM=xcb "$bin/tintar"
app=$spawned
until_true 20 has_window "$app" || fail "no window under XWayland"
[ "$(node_of "$app" | jq -r .shell)" = xwayland ] || fail "not an X window: $(node_of "$app")"
until_true 10 wl_title_is "$app" "Farbwert: FF8000 [Hintergrund]" ||
  fail "title: $(wl_title_of "$app")"
wl_close_tintar

