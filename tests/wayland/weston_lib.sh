# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the program on weston, which draws no title bars for its
# clients and offers no data-control. Sourced after x11_lib.sh and sway_lib.sh (for the
# unprivileged user and the copies of the programs). weston runs on an Xvfb of the test's
# own through its x11 backend, so that a screenshot of the Xvfb shows what weston shows.

weston_background=204060

# start_weston: exports WAYLAND_DISPLAY. Exits 77 only when weston cannot run here at all.
start_weston() {
  command -v weston >/dev/null || fail "weston is not installed (scripts/deps test installs it)"
  start_xvfb
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
  [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$XDG_RUNTIME_DIR" "$HOME"
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff%s\npanel-position=none\nlocking=false\n' \
    "$weston_background" >"$work/weston.ini"
  chmod 644 "$work/weston.ini"
  export WAYLAND_DISPLAY=wayland-tintar QT_QPA_PLATFORM=wayland
  spawn "${as_user[@]}" weston --backend=x11-backend.so --config="$work/weston.ini" \
    --socket="$WAYLAND_DISPLAY" --width=1000 --height=800 >"$work/weston.log" 2>&1
  weston_pid=$spawned
  local deadline=$((SECONDS + 20))
  until [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
      echo "SKIP: weston does not start here: $(tail -n3 "$work/weston.log")"
      exit 77
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "weston did not open its socket: $(tail -n3 "$work/weston.log")"
    sleep 0.05
  done
}

# weston_window: the rectangle of the window's own colour in weston's output, as
# "WIDTH HEIGHT X Y"; the pointer that weston draws is no part of it. Fails while there is
# none.
weston_window() {
  import -window root "$work/output.png" 2>/dev/null || return 1
  local colour
  colour=$(convert "$work/output.png" -crop 1000x800+0+0 +repage -fill black \
    +opaque "#$weston_background" -fill white -opaque black -format '%[fx:mean]' info:)
  # Only the background: no window yet.
  [ "$colour" != 0 ] || return 1
  convert "$work/output.png" -crop 1000x800+0+0 +repage -fill black +opaque '#EFEFEF' \
    -bordercolor black -border 1 -trim -format '%w %h %[fx:page.x-1] %[fx:page.y-1]\n' info: \
    2>/dev/null | grep -E '^[0-9]+ [0-9]+ [0-9]+ [0-9]+$'
}

# start_weston_tintar [ENV...]: starts the program on weston; sets $app and $frame (the
# window's rectangle, as weston_window gives it).
start_weston_tintar() {
  spawn "${as_user[@]}" env "$@" "$bin/tintar"
  app=$spawned
  has_frame() { frame=$(weston_window) && [ "${frame%% *}" -gt 100 ]; }
  until_true 20 has_frame || fail "the program shows no window on weston"
  # Once drawn the frame keeps its size; a second look sees it settled.
  sleep 0.5
  frame=$(weston_window)
}

# click_output X Y: a click at a point of weston's output.
click_output() { xdotool mousemove "$1" "$2" click 1; }
