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
  compositor_home
  # No key repeats: weston_menu holds keys down.
  printf '[core]\nidle-time=0\n[keyboard]\nrepeat-rate=0\n[shell]\nbackground-color=0xff%s\npanel-position=none\nlocking=false\n' \
    "$weston_background" >"$work/weston.ini"
  chmod 644 "$work/weston.ini"
  export WAYLAND_DISPLAY=wayland-tintar QT_QPA_PLATFORM=wayland
  spawn "${as_user[@]}" weston --backend=x11-backend.so --config="$work/weston.ini" \
    --socket="$WAYLAND_DISPLAY" --width=1000 --height=800 >"$work/weston.log" 2>&1
  weston_pid=$spawned
  await_compositor weston "$weston_pid" "$work/weston.log" 20 \
    test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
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

# install_weston_bin TINTAR: the program, its helpers and its Qt plugins, where the
# compositor's user can run them.
install_weston_bin() {
  local dir plugins
  dir=$(dirname "$1")
  install_bin bin "$1" "$dir/tintar-wayland-clipboard" "$dir/tintar-wayland.so"
  for plugins in "$dir"/wayland-*-client; do
    [ ! -d "$plugins" ] || cp -r "$plugins" "$bin/"
  done
  chmod -R a+rX "$bin"
}

# pointer_to X Y: moves the X pointer to a point of weston's output, coming from outside
# it: weston's x11 backend follows the pointer only once it has entered its window, which
# the Xvfb's first pointer, already inside, never did.
pointer_to() { xdotool mousemove 1100 900 sleep 0.1 mousemove "$1" "$2" sleep 0.1; }

# click_output X Y: a click at a point of weston's output.
click_output() { pointer_to "$1" "$2" && xdotool click 1; }

# pointer_to_window: the X pointer to the window's middle. weston's x11 output has the X
# focus while the pointer is over it.
pointer_to_window() {
  read -r width height x y <<<"$frame"
  pointer_to $((x + width / 2)) $((y + height / 2))
}

# weston_keys KEY...: keys for the focused window, through weston's x11 output.
weston_keys() {
  local key
  pointer_to_window
  for key in "$@"; do
    xdotool key --delay 100 "$key"
    sleep 0.1
  done
}

# weston_menu KEY ENTRY: opens the menu of Alt+KEY and chooses ENTRY by its access key.
# weston grants a popup only with the serial of the newest key event it has sent, a release
# included: a program slower to ask for its menu than the keys were released has it
# dismissed, and ENTRY lands in the window. So Alt and KEY stay down until the menu shows.
weston_menu() {
  local opened=0
  pointer_to_window
  import -window root "$work/closed.png"
  xdotool keydown alt keydown "$1"
  until_true 10 menu_shown || opened=$?
  xdotool keyup "$1" keyup alt
  [ "$opened" -eq 0 ] || fail "the menu of alt+$1 did not open"
  sleep 0.1
  xdotool key "$2"
}

# menu_shown: whether weston shows a popup over the window's upper part, which the menu
# covers with some ten thousand pixels of its own; a slider's focus frame is a tenth of it.
menu_shown() {
  local area changed
  read -r width height x y <<<"$frame"
  area="${width}x70+$x+$((y + 50))"
  import -window root "$work/open.png" 2>/dev/null || return 1
  changed=$(compare -metric AE "$work/closed.png[$area]" "$work/open.png[$area]" null: 2>&1 ||
    true)
  awk -v changed="${changed%% *}" 'BEGIN { exit !(changed + 0 > 3000) }'
}

# weston_wait_focus: waits until the window takes keys again, as it does a moment after a
# client such as wl-copy has had the focus; a step of the red slider shows it.
weston_wait_focus() {
  local before key=Right
  before=$(sample)
  [ $((16#${before:0:2})) -lt 128 ] || key=Left
  stepped() { weston_keys "$key" && [ "$(sample)" != "$before" ]; }
  until_true 10 stepped || fail "the window takes no keys: the sample stays $before"
}

# sample: the colour of the sample area at the window's bottom, as rrggbb.
sample() {
  frame=$(weston_window) || return 1
  read -r width height x y <<<"$frame"
  convert "$work/output.png" -format "%[hex:p{$((x + 12)),$((y + height - 8))}]" info: |
    cut -c1-6 | tr 'A-F' 'a-f'
}
sample_is() { [ "$(sample)" = "$1" ]; }

# weston_close: a click on the title bar's close, the pointer coming from inside the
# window as a user's would. A click may go unseen under load: the close is clicked again,
# as a user would.
weston_close() {
  frame=$(weston_window) || return 0
  pointer_to_window
  xdotool mousemove $((x + width - 16)) $((y + 14)) sleep 0.2 click 1
}
weston_closed() {
  local attempt
  for attempt in 1 2 3; do
    weston_close
    until_true 3 eval '! weston_window >/dev/null' && return 0
  done
  return 1
}

# weston_close_tintar: the title bar's close, and a clean end.
weston_close_tintar() {
  weston_closed || fail "the close did not close the window"
  timeout -k 1 10 tail --pid="$app" -f /dev/null || fail "the close did not end the program"
  wait "$app" || fail "exit status $?"
}
