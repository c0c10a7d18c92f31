# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the window-manager tests, after x11_lib.sh and start_xvfb.

# start_wm NAME: starts that window manager and waits until it runs.
start_wm() {
  case "$1" in
    openbox)
      spawn openbox --sm-disable >"$work/wm.log" 2>&1
      ;;
    xfwm4)
      # xfwm4 reads its settings over a session bus; a private one, ended with the test.
      spawn dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1
      until_true 10 grep -q . "$work/bus" || fail "no session bus"
      export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
      spawn xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1
      ;;
    icewm)
      spawn icewm >"$work/wm.log" 2>&1
      ;;
    fluxbox)
      # Its style's wallpaper is set by a helper that, on a busy machine, fails and says so
      # in a window of its own, over the program's. A style overlay of its own leaves the
      # background alone; fluxbox makes the rest of its settings as always.
      mkdir -p "$HOME/.fluxbox"
      echo 'background: none' >"$HOME/.fluxbox/overlay"
      spawn fluxbox >"$work/wm.log" 2>&1
      ;;
    i3)
      # Without a configuration i3 asks for one first; its own key for full screen, no bar.
      printf '%s\n' 'bindsym Mod1+f fullscreen toggle' >"$work/i3.conf"
      spawn i3 -c "$work/i3.conf" >"$work/wm.log" 2>&1
      ;;
    kwin_x11)
      # Its title bars come from a decoration; Oxygen's brings no widget style of its own
      # that Qt would offer the program. Its settings, which it writes too, are the test's.
      mkdir -p "$work/kwin"
      printf '%s\n' '[org.kde.kdecoration2]' 'library=org.kde.oxygen' >"$work/kwin/kwinrc"
      spawn env XDG_CONFIG_HOME="$work/kwin" kwin_x11 >"$work/wm.log" 2>&1
      ;;
    ctwm)
      # -W: no welcome window to dismiss first.
      spawn ctwm -W >"$work/wm.log" 2>&1
      ;;
    *) fail "unknown window manager $1" ;;
  esac
  # Only then the check that it runs: a window manager that meets another client holding the
  # root's redirection, as the check does for a moment, gives up (ctwm does).
  until_true 20 "$wmwin" wm-name >/dev/null || fail "$1 did not start: $(cat "$work/wm.log")"
  until_true 20 "$wmwin" wm >/dev/null || fail "$1 did not start: $(cat "$work/wm.log")"
}
