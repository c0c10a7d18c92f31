#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on native Wayland floats at its own fixed size instead of being tiled, and
# leaves full screen at once.
#   wayland_window.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland-clipboard" "$(dirname "$1")/tintar-wayland.so"
start_sway

echo "- native Wayland: the window floats at its fixed size"
start_wl_tintar
# A tiled window fills its tile; a floating one keeps the size it asked for.
floating_at_own_size() {
  node_of "$app" | jq -e '.type == "floating_con" and
    .window_rect.width == .geometry.width and .window_rect.height == .geometry.height' >/dev/null
}
until_true 5 floating_at_own_size || fail "not floating at its own size: $(node_of "$app")"

echo "- native Wayland: full screen is left at once, for the window's own place and size"
# sway's own word that it made the window full screen, however short a while.
own_rect() { node_of "$app" | jq -c '{rect, window_rect, geometry}'; }
before=$(own_rect)
spawn "${as_user[@]}" stdbuf -oL swaymsg -m -t subscribe '["window"]' >"$work/events"
# seen FILTER: a window event of the program's window that FILTER selects.
seen() {
  jq -e -s --argjson pid "$app" "any(.[] | objects; .container.pid == \$pid and ($1))" \
    "$work/events" >/dev/null 2>&1
}
# A mark of the window's own, changed until its event arrives, shows that swaymsg listens.
listening() {
  as swaymsg "[pid=$app] mark --add --toggle probe" >/dev/null && seen '.change == "mark"'
}
until_true 5 listening || fail "no window event from sway: $(cat "$work/events")"
as swaymsg "[pid=$app] fullscreen enable" >/dev/null || fail "could not ask for full screen"
made_full_screen() { seen '.change == "fullscreen_mode" and .container.fullscreen_mode == 1'; }
until_true 5 made_full_screen || fail "sway did not make the window full screen"
back() { [ "$(node_of "$app" | jq .fullscreen_mode)" = 0 ] && [ "$(own_rect)" = "$before" ]; }
until_true 5 back || fail "after full screen: $(node_of "$app" | jq -c '{fullscreen_mode,
  rect, window_rect, geometry}'), not $before"
wl_close_tintar
