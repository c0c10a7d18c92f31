#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The X11 path under sway's XWayland: the X11 clipboard gives the start-up paste.
#   xwayland_paste.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-clipboard"
start_sway xwayland

echo "- XWayland: a colour copied by an X client becomes the starting colour"
printf FF8000 >"$work/put"
chmod 644 "$work/put"
spawn "${as_user[@]}" xclip -quiet -selection clipboard -i "$work/put" >/dev/null 2>&1
until_true 5 sh -c '[ "$(timeout -k 2 5 "$0" "$@" 2>/dev/null)" = FF8000 ]' \
  "${as_user[@]}" xclip -o -selection clipboard || fail "xclip did not take the clipboard"
spawn "${as_user[@]}" env QT_QPA_PLATFORM=xcb "$bin/tintar"
app=$spawned
until_true 20 has_window "$app" || fail "no window under XWayland"
[ "$(node_of "$app" | jq -r .shell)" = xwayland ] || fail "not an X window: $(node_of "$app")"
until_true 10 wl_title_is "$app" "Farbwert: FF8000 [Hintergrund]" ||
  fail "title: $(wl_title_of "$app")"
wl_close_tintar
