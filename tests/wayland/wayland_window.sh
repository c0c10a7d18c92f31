#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on native Wayland floats at its own fixed size instead of being tiled.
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
wl_close_tintar
