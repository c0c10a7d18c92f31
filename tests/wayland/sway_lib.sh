# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the program on sway headless. Sourced after x11_lib.sh,
# whose spawn and cleanup end every process by its id. sway refuses to run as root, so as
# root it and every client run as nobody, from copies of the binaries that nobody can read.

chmod 755 "$work"
# The test runs under timeout; its end must still run the cleanup.
trap 'exit 143' TERM
# A command that fails outside a check ends the test too: say which.
set -E
trap 'echo "FAIL: $BASH_COMMAND, called from lines ${BASH_LINENO[*]}" >&2' ERR
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# as CMD...: runs CMD as the compositor's user, on its display.
as() { "${as_user[@]}" "$@"; }

# install_bin DIR FILE...: copies programs into $work/DIR, where the compositor's user can
# run them, and sets $bin to it. Programs that find helpers beside themselves find them
# there too.
install_bin() {
  bin="$work/$1"
  shift
  mkdir -p "$bin"
  cp "$@" "$bin/"
  chmod -R a+rX "$bin"
}

# share_suppressions DIR: LeakSanitizer reads its suppressions as the user the program runs
# as, who cannot read a tree under another user's home (a clone under /root): the programs
# of the compositor's user get a copy in DIR, which that user can read.
share_suppressions() {
  [ ${#as_user[@]} -gt 0 ] && [ -n "${LSAN_OPTIONS:-}" ] || return 0
  local option options=() parts
  IFS=: read -ra parts <<<"$LSAN_OPTIONS"
  for option in "${parts[@]}"; do
    if [ "${option#suppressions=}" != "$option" ]; then
      cp "${option#suppressions=}" "$1/lsan.supp"
      chmod 644 "$1/lsan.supp"
      option="suppressions=$1/lsan.supp"
    fi
    options+=("$option")
  done
  LSAN_OPTIONS=$(IFS=:; echo "${options[*]}")
  export LSAN_OPTIONS
}

# compositor_home: a fresh runtime folder and home, the compositor's user's, for the
# compositor and every client of the test.
compositor_home() {
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
  [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$XDG_RUNTIME_DIR" "$HOME"
  share_suppressions "$XDG_RUNTIME_DIR"
}

# await_compositor NAME PID LOG SECONDS CHECK...: waits until CHECK succeeds. A compositor
# that ended first cannot run here: the test is skipped; one that is not ready in time fails
# it.
await_compositor() {
  local name=$1 pid=$2 log=$3 deadline=$((SECONDS + $4))
  shift 4
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "SKIP: $name does not start here: $(tail -n3 "$log")"
      exit 77
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "$name did not start: $(tail -n3 "$log")"
    sleep 0.05
  done
}

sway_socket_ready() {
  local socket
  for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$socket" ] && ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock >/dev/null 2>&1 || continue
    export WAYLAND_DISPLAY=${socket##*/}
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
    export SWAYSOCK
    return 0
  done
  return 1
}

# start_sway [xwayland]: a headless sway of this test's own; exports WAYLAND_DISPLAY and
# SWAYSOCK, and with xwayland also DISPLAY. Exits 77 only when sway cannot run here at all.
start_sway() {
  command -v sway >/dev/null || fail "sway is not installed (scripts/deps test installs it)"
  compositor_home
  {
    echo "output HEADLESS-1 resolution 1280x1024"
    if [ -n "${1:-}" ]; then echo "xwayland enable"; else echo "xwayland disable"; fi
  } >"$work/sway.cfg"
  chmod 644 "$work/sway.cfg"
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
  spawn env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c "$work/sway.cfg" >"$work/sway.log" 2>&1
  sway_pid=$spawned
  await_compositor "sway headless" "$sway_pid" "$work/sway.log" 20 sway_socket_ready
  # A headless sway has no keyboard. A virtual one that stays for the whole test gives the
  # windows a keyboard to focus; a wtype that came and went would take the seat's with it.
  spawn "${as_user[@]}" wtype -s 3600000
  until_true 10 has_keyboard || fail "no virtual keyboard on the seat"
  if [ -n "${1:-}" ]; then
    # Only sway knows which X display its XWayland took.
    : >"$work/xdisplay"
    chmod 666 "$work/xdisplay"
    as swaymsg exec "printenv DISPLAY >$work/xdisplay" >/dev/null
    until_true 10 grep -q . "$work/xdisplay" || fail "sway started no XWayland"
    DISPLAY=$(head -n1 "$work/xdisplay")
    export DISPLAY
  fi
}

has_keyboard() { as swaymsg -t get_inputs | jq -e 'any(.[]; .type == "keyboard")' >/dev/null; }

tree() { as swaymsg -t get_tree; }

# node_of PID: the tree node of the window of a process, as JSON.
node_of() { tree | jq -c --argjson pid "$1" '[.. | objects | select(.pid? == $pid)][0] // empty'; }

wl_title_of() { tree | jq -r --argjson pid "$1" '[.. | objects | select(.pid? == $pid)][0].name // empty'; }
wl_title_is() { [ "$(wl_title_of "$1")" = "$2" ]; }
has_window() { [ -n "$(wl_title_of "$1")" ]; }

# start_wl_tintar [ENV...]: starts the program on native Wayland; sets $app.
start_wl_tintar() {
  spawn "${as_user[@]}" env QT_QPA_PLATFORM=wayland "$@" "$bin/tintar"
  app=$spawned
  until_true 20 has_window "$app" || fail "the program shows no window on sway"
}

# keys KEY...: sends keys to the program's window, each either mod+key or key, from one
# new virtual keyboard. sway gives the focused window leave and enter anew when a keyboard
# appears, and Qt drops keys that come in the same batch as those: the keys wait a moment
# after the keyboard appears, and each a moment after the one before, as xdotool's --delay
# does on X11.
keys() {
  [ "$(node_of "$app" | jq .focused)" = true ] || as swaymsg "[pid=$app] focus" >/dev/null
  local key sequence=(-s 200)
  for key in "$@"; do
    if [ "${key#*+}" != "$key" ]; then
      sequence+=(-M "${key%%+*}" -k "${key#*+}" -m "${key%%+*}" -s 100)
    else
      sequence+=(-k "$key" -s 100)
    fi
  done
  as wtype "${sequence[@]}"
}

# The window may be gone already while its program still ends.
wl_close_window() { as swaymsg "[pid=$app] kill" >/dev/null 2>&1 || true; }

# wl_wait_end: expects the program to end cleanly.
wl_wait_end() {
  timeout -k 1 5 tail --pid="$app" -f /dev/null || fail "the program did not end"
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# wl_close_tintar: asks the compositor to close the window and expects the program to end
# cleanly. One request, as one click on the close: a program that drops it fails.
wl_close_tintar() {
  as swaymsg "[pid=$app] kill" >/dev/null || fail "could not ask the window to close"
  if ! timeout -k 1 10 tail --pid="$app" -f /dev/null; then
    local state="its window is gone"
    has_window "$app" && state="its window is still there"
    end_processes "$app"
    fail "the program did not end when its window was closed ($state)"
  fi
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
}

peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# ours_running: lists the processes still running any of the programs installed here.
ours_running() {
  local proc exe found=1
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    if [ "${exe#"$work"/}" != "$exe" ]; then
      echo "${proc#/proc/} $exe"
      found=0
    fi
  done
  return $found
}

wl_clipboard_is() {
  [ "$(as timeout -k 2 5 wl-paste --no-newline 2>/dev/null | od -An -c)" = \
    "$(printf '%s' "$1" | od -An -c)" ]
}

# wl_copy TEXT: wl-copy in the foreground owns the selection until the next wl_copy.
wl_owner=
wl_copy() {
  local previous=$wl_owner
  spawn "${as_user[@]}" wl-copy --foreground -- "$1"
  wl_owner=$spawned
  until_true 10 wl_clipboard_is "$1" || fail "wl-copy did not take the clipboard"
  [ -z "$previous" ] || end_processes "$previous"
}
