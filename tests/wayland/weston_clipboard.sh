#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard on weston, which has no data-control: the start-up paste and Einfügen land,
# Kopieren lands after another client has copied, and the copy outlives the window.
#   weston_clipboard.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/weston_lib.sh"
install_weston_bin "$1"
start_weston

echo "- a colour on the clipboard becomes the starting colour"
wl_copy FF8000
start_weston_tintar
until_true 10 sample_is ff8000 || fail "the sample shows $(sample)"

echo "- Einfügen takes what another client copied"
wl_copy 336699
weston_wait_focus
weston_menu b e
until_true 10 sample_is 336699 || fail "after Einfügen the sample shows $(sample)"

echo "- Kopieren lands after another client has copied"
wl_copy other
weston_wait_focus
shown=$(sample | tr 'a-f' 'A-F')
weston_menu b k
until_true 5 wl_clipboard_is "$shown" || fail "after Kopieren: '$(as wl-paste 2>&1)'"
# wl-copy lost the selection to us and ended by itself.
wl_owner=

echo "- the copy outlives the window, until another client copies"
# weston's own clipboard may take a copy of the selection and then the selection itself:
# then the program holds nothing once its window is gone, and ends at once.
weston_closed || fail "the window did not close"
wl_clipboard_is "$shown" || fail "after closing: '$(as wl-paste 2>&1)'"
wl_copy again
timeout -k 1 10 tail --pid="$app" -f /dev/null || fail "the program still runs after another copy"
wait "$app" || fail "exit status $?"
! ours_running >"$work/ours" || fail "still running: $(cat "$work/ours")"
