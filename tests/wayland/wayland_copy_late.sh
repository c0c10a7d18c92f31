#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland holder that never confirms: Kopieren does not hold the window, the program keeps
# the copy meanwhile, and the holder is ended with what it forked, also when the window
# closes while it is still on its way. A holder that confirms late, after the window has
# closed, still gets the copy.
#   wayland_copy_late.sh TINTAR
source "$(dirname "$0")/../x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
install_bin bin "$1" "$(dirname "$1")/tintar-wayland.so"
late=$work/late
mkdir -m 777 "$late"
# Forks a process that keeps the handshake open, and never answers.
cat >"$bin/tintar-wayland-clipboard" <<SCRIPT
#!/bin/sh
date +%s%N >"$late/started"
sleep 600 &
echo "\$\$ \$!" >"$late/pids"
wait
SCRIPT
chmod 755 "$bin/tintar-wayland-clipboard"
start_sway

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# late_ended: the planted holder started, and it and its child are gone.
late_ended() {
  local pid
  [ -s "$late/pids" ] || return 1
  for pid in $(cat "$late/pids"); do
    ! kill -0 "$pid" 2>/dev/null || return 1
  done
}
# Ended by the test's cleanup where the program failed to.
watch_late() {
  until_true 5 test -s "$late/pids" || fail "the planted holder did not start"
  read -r -a late_pids <"$late/pids"
  adopt "${late_pids[@]}"
}

echo "- Kopieren does not wait for a holder that never confirms"
start_wl_tintar
keys Right
until_true 5 wl_title_is "$app" "Farbwert: 010000 [Hintergrund]" ||
  fail "Right: $(wl_title_of "$app")"
# The key comes 100 ms after Kopieren: a window that waits for the holder (2 s) takes it
# only once the holder's deadline has passed.
keys alt+b k Right
until_true 5 wl_title_is "$app" "Farbwert: 020000 [Hintergrund]" ||
  fail "Right after Kopieren: $(wl_title_of "$app")"
seen=$(now_ms)
watch_late
elapsed=$((seen - $(cat "$late/started") / 1000000))
[ "$elapsed" -lt 1000 ] || fail "the key after Kopieren took effect only after $elapsed ms"
wl_clipboard_is 010000 || fail "no copy while the holder is on its way: '$(as wl-paste 2>&1)'"
until_true 10 late_ended || fail "the planted holder or its child still runs: $(cat "$late/pids")"
wl_clipboard_is 010000 || fail "the copy is lost with the holder: '$(as wl-paste 2>&1)'"
echo "  the key after Kopieren in $elapsed ms after the holder started"
# The program keeps the copy itself now, until another client copies.
wl_close_window
until_true 5 eval '! has_window "$app"' || fail "the window did not close"
wl_clipboard_is 010000 || fail "after closing: '$(as wl-paste 2>&1)'"
wl_copy other
wl_wait_end

echo "- a copy on its way when the window closes is settled before the program ends"
rm -f "$late/started" "$late/pids"
start_wl_tintar
keys alt+b k
wl_close_window
watch_late
until_true 5 eval '! has_window "$app"' || fail "the window did not close"
until_true 10 late_ended || fail "the planted holder or its child still runs: $(cat "$late/pids")"
kill -0 "$app" 2>/dev/null || fail "the program ended without keeping its copy"
wl_clipboard_is 000000 || fail "after closing: '$(as wl-paste 2>&1)'"
wl_copy again
wl_wait_end

echo "- a holder that confirms after the window closed still keeps the copy"
install_bin slow "$1" "$(dirname "$1")/tintar-wayland.so"
cp "$(dirname "$1")/tintar-wayland-clipboard" "$bin/real-holder"
cat >"$bin/tintar-wayland-clipboard" <<SCRIPT
#!/bin/sh
sleep 0.5
exec "$bin/real-holder"
SCRIPT
chmod 755 "$bin/real-holder" "$bin/tintar-wayland-clipboard"
# With --print the program ends with its window, whatever it keeps itself.
spawn "${as_user[@]}" env QT_QPA_PLATFORM=wayland "$bin/tintar" --print >"$work/printed"
app=$spawned
until_true 20 has_window "$app" || fail "the program shows no window on sway"
keys Right
until_true 5 wl_title_is "$app" "Farbwert: 010000 [Hintergrund]" ||
  fail "Right: $(wl_title_of "$app")"
keys alt+b k
wl_close_window
wl_wait_end
wl_clipboard_is 010000 || fail "the late holder has no copy: '$(as wl-paste 2>&1)'"
wl_copy other
running() { ours_running >"$work/ours"; }
until_true 5 eval '! running' || fail "still running: $(cat "$work/ours")"
