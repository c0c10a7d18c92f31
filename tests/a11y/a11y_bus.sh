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
source "$here/a11y_lib.sh"

check() { timeout -k 5 60 /usr/bin/python3 "$here/a11y_check.py" "$@"; }

start_xvfb
start_a11y_bus
spawn timeout -k 5 150 /usr/bin/python3 "$here/a11y_check.py" listen "$work/listening"
until_true 30 grep -qs ready "$work/listening" || fail "no event listener"

put_clipboard 0A80FF
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_tintar
# The program speaks to the control with the focus, as a screen reader listens there.
xdotool windowfocus --sync "$wid"

# The tree after the start-up paste, in either display, and after a paste in decimal.
check tree hex "$(title_of "$wid")"
check press Dezimal +Dezimal -Hexadezimal
until_true 10 title_is "$wid" "Farbwert: 16744458 [Hintergrund]" ||
  fail "Dezimal through AT-SPI: $(title_of "$wid")"
check tree decimal "$(title_of "$wid")"
# A paste sets the channels one after another; it is announced as one change.
put_clipboard 33023
check paste-once "Farbwert: 33023 [Hintergrund]"
until_true 10 title_is "$wid" "Farbwert: 33023 [Hintergrund]" ||
  fail "Einfügen through AT-SPI: $(title_of "$wid")"
check tree decimal-pasted "$(title_of "$wid")"

# The summary line's press action copies it, as its click does.
caption=$(check press-summary)
until_true 10 clipboard_is "$caption" ||
  fail "the summary line's press left '$(xclip -o -selection clipboard)' on the clipboard"

# The summary line's copy from the keyboard: after the three sliders, Space.
put_clipboard 0A80FF
menu Tab Tab Tab
caption=$(check focused-summary)
menu space
until_true 10 clipboard_is "$caption" ||
  fail "Space on the summary line left '$(xclip -o -selection clipboard)' on the clipboard"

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

# On GNOME Qt takes its GTK theme, which starts GTK: still the program is one application
# on the bus, the one with the window, so a client taking the first finds it.
XDG_CURRENT_DESKTOP=GNOME start_tintar
check single
close_tintar
echo "a11y bus: passed"
