#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program on the real accessibility bus, read and driven through AT-SPI as a
# screen reader would: every value the window shows, every function it offers.
#   a11y_bus.sh TINTAR XWIN
tintar=$1
xwin=$2
here=$(dirname "$0")
source "$here/../x11_lib.sh"

# The buses start services of their own (the accessibility bus, anything activated): those
# are ended by their ids too.
buses=()
adopt_children() {
  local bus
  for bus in "${buses[@]}"; do
    started+=($(pgrep -P "$bus" || true))
  done
}
trap 'adopt_children; cleanup' EXIT
trap 'exit 143' TERM INT

check() { timeout 60 /usr/bin/python3 "$here/a11y_check.py" "$@"; }

start_xvfb
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
spawn dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/bus.log"
buses+=("$spawned")
until_true 20 grep -q . "$work/bus" || fail "no session bus: $(cat "$work/bus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
spawn /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>"$work/launcher.log"
buses+=("$spawned")
launcher=$spawned
until_true 20 pgrep -P "$launcher" >/dev/null || fail "no accessibility bus"
started+=($(pgrep -P "$launcher"))
buses+=($(pgrep -P "$launcher"))
spawn /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1
until_true 20 grep -q running "$work/registry.log" || fail "no registry: $(cat "$work/registry.log")"
spawn timeout 170 /usr/bin/python3 "$here/a11y_check.py" listen "$work/listening"
until_true 30 grep -qs ready "$work/listening" || fail "no event listener"

put_clipboard 0A80FF
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_tintar

# The tree after the start-up paste, in either display, and after a paste in decimal.
check tree hex "$(title_of "$wid")"
check press Dezimal +Dezimal -Hexadezimal
until_true 10 title_is "$wid" "Farbwert: 16744458 [Hintergrund]" ||
  fail "Dezimal through AT-SPI: $(title_of "$wid")"
check tree decimal "$(title_of "$wid")"
put_clipboard 33023
check press "Einfügen"
until_true 10 title_is "$wid" "Farbwert: 33023 [Hintergrund]" ||
  fail "Einfügen through AT-SPI: $(title_of "$wid")"
check tree decimal-pasted "$(title_of "$wid")"

# The summary line's press action copies it, as its click does.
caption=$(check press-summary)
until_true 10 clipboard_is "$caption" ||
  fail "the summary line's press left '$(xclip -o -selection clipboard)' on the clipboard"

# A value set through AT-SPI refreshes the window and is announced.
name=$(check move-red 200 "Farbfeld C88000")
[ "$name" = "Farbwert: 32968 [Hintergrund]" ] || fail "after red 200 the window is named '$name'"
until_true 10 title_is "$wid" "$name" || fail "after red 200: $(title_of "$wid")"

# Snapping changes the sliders' step.
check press HTML-Standard +HTML-Standard
until_true 10 title_is "$wid" "Farbwert: 39372 [Hintergrund]" ||
  fail "HTML-Standard through AT-SPI: $(title_of "$wid")"
check tree snapped "$(title_of "$wid")"

# The sample text as the target: its colour is described, the swatch keeps its own.
check press Vordergrundfarbe +Vordergrundfarbe
until_true 10 title_is "$wid" "Farbwert: 39372 [Vordergrund]" ||
  fail "Vordergrundfarbe through AT-SPI: $(title_of "$wid")"
check tree foreground "$(title_of "$wid")"

close_tintar
echo "a11y bus: passed"
