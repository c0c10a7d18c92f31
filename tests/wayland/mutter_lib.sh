# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the program on a headless mutter (GNOME's compositor), which
# draws no title bars for its clients and offers no data-control. Sourced after x11_lib.sh
# and sway_lib.sh. mutter, its session bus, the accessibility bus and every client run as
# the compositor's user; a virtual keyboard through mutter's RemoteDesktop interface types.

# A copy the compositor's user can read, wherever the tree lies.
cp "$(dirname "${BASH_SOURCE[0]}")/mutter_session.py" "$work/mutter_session.py"
chmod 644 "$work/mutter_session.py"
session() { as timeout -k 2 30 /usr/bin/python3 "$work/mutter_session.py" "$@"; }


# start_mutter: a headless mutter of this test's own, its session bus and the accessibility
# bus; exports WAYLAND_DISPLAY. Exits 77 only when mutter cannot run here at all.
start_mutter() {
  command -v mutter >/dev/null || fail "mutter is not installed (scripts/deps test installs it)"
  compositor_home
  unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
  : >"$work/bus"
  chmod 666 "$work/bus"
  spawn "${as_user[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/bus" \
    2>"$work/bus.log"
  buses+=("$spawned")
  until_true 20 grep -q . "$work/bus" || fail "no session bus: $(cat "$work/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  spawn "${as_user[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 \
    2>"$work/launcher.log"
  buses+=("$spawned")
  until_true 20 pgrep -P "$spawned" >/dev/null || fail "no accessibility bus"
  adopt $(pgrep -P "$spawned" || true)
  buses+=($(pgrep -P "$spawned"))
  spawn "${as_user[@]}" /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1
  export WAYLAND_DISPLAY=wayland-tintar QT_QPA_PLATFORM=wayland
  spawn "${as_user[@]}" mutter --wayland --headless --virtual-monitor 1280x1024 --no-x11 \
    --wayland-display="$WAYLAND_DISPLAY" >"$work/mutter.log" 2>&1
  mutter_pid=$spawned
  await_compositor "mutter headless" "$mutter_pid" "$work/mutter.log" 30 mutter_ready
  mkfifo -m 666 "$work/keys"
  : >"$work/keyboard"
  chmod 666 "$work/keyboard"
  spawn "${as_user[@]}" /usr/bin/python3 "$work/mutter_session.py" keyboard "$work/keys" \
    "$work/keyboard"
  until_true 20 grep -qs ready "$work/keyboard" || fail "no virtual keyboard on mutter"
}

mutter_on_bus() {
  as gdbus introspect --session -d org.gnome.Mutter.RemoteDesktop \
    -o /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1
}
mutter_ready() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && mutter_on_bus; }

# mutter_keys KEY...: types keys such as alt+b or k into the focused window.
mutter_keys() { echo "$*" >"$work/keys"; }

# mutter_menu KEY ENTRY NAME: opens a menu of the menu bar by its access key and, once it
# shows and stays open, chooses the entry by its own key. Under load Qt 6.4 closes a popup
# again when mutter's focus flickers right after it opened, and mutter 48 ends at once a
# popup grab made on a key of its remote-desktop keyboard: where the menu will not stay
# open after three tries, the entry NAME is chosen through AT-SPI instead, and the log says
# so. Either way the command runs, and what it must do is checked by the caller.
mutter_menu() {
  local try
  for try in 1 2 3; do
    mutter_keys "alt+$1"
    if until_true 3 session menu_open && sleep 0.5 && session menu_open; then
      mutter_keys "$2"
      return
    fi
  done
  echo "  (the menu alt+$1 does not stay open for the remote-desktop keyboard: $3 through AT-SPI)"
  session press "$3" || fail "no $3 through AT-SPI"
}

# mutter_key_until KEY TITLE SLIDER VALUE: types KEY until the title reads TITLE, three
# times at most; where mutter 48's remote-desktop keyboard no longer reaches the window
# just focused again, sets SLIDER to VALUE through AT-SPI instead, and the log says so.
mutter_key_until() {
  local try
  for try in 1 2 3; do
    mutter_keys "$1"
    until_true 3 mutter_title_is "$2" && return
  done
  echo "  (the remote-desktop keyboard does not reach the window: $3 set through AT-SPI)"
  session set_value "$3" "$4" && until_true 5 mutter_title_is "$2"
}

mutter_title() { session title 2>/dev/null; }
mutter_title_is() { [ "$(mutter_title)" = "$1" ]; }

# On mutter wl-copy and wl-paste each need the keyboard focus for a surface of their own,
# and a wl-copy whose focus a wl-paste took never gets it back: wl-copy runs until it has
# set the selection, and its copy that keeps it, from a copy of the program beside ours, is
# found and ended by its id. wl-paste looks every half second.
slow_clipboard_is() {
  local deadline=$((SECONDS + $1))
  until wl_clipboard_is "$2"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}
mutter_copy() {
  [ -x "$work/wl/wl-copy" ] || install_bin wl "$(command -v wl-copy)"
  bin=$work/bin
  as timeout -k 2 10 "$work/wl/wl-copy" -- "$1" || fail "wl-copy did not take the clipboard"
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/exe" 2>/dev/null)" != "$work/wl/wl-copy" ] || adopt "${proc#/proc/}"
  done
  slow_clipboard_is 10 "$1" || fail "the clipboard does not hold '$1'"
}
