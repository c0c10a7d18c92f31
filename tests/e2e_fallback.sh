#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program with no usable clipboard helper beside it: Copy and the summary line's copy
# still land while the window is open, a paste takes our own copy back, and a paste from an
# owner that never answers leaves the window answering.
#   e2e_fallback.sh TINTAR XWIN HOLDER
built=$1
xwin=$2
holder=$3
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

# helper KIND DIR: puts a helper of that kind beside the program in DIR.
helper() {
  local file="$2/tintar-clipboard"
  case "$1" in
    missing) return ;;
    not-executable) printf '#!/bin/sh\nexec "%s"\n' "$holder" >"$file"; chmod 644 "$file"; return ;;
    fails) printf '#!/bin/sh\nexit 1\n' >"$file" ;;
    crashes) printf '#!/bin/sh\nkill -SEGV $$\n' >"$file" ;;
    refuses) printf '#!/bin/sh\ncat >/dev/null; echo no\n' >"$file" ;;
    never-detaches) printf '#!/bin/sh\n"%s"\nexec sleep 600\n' "$holder" >"$file" ;;
  esac
  chmod 755 "$file"
}

for kind in missing not-executable fails crashes refuses never-detaches; do
  echo "- helper $kind"
  mkdir "$work/$kind"
  cp "$built" "$work/$kind/tintar"
  helper "$kind" "$work/$kind"
  tintar="$work/$kind/tintar"
  put_clipboard leer
  start_tintar
  # The red slider has focus.
  xdotool key Right
  until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" || fail "Right: $(title_of "$wid")"
  menu alt+b k
  until_true 5 clipboard_is 010000 || fail "copy: '$(xclip -o -selection clipboard)'"
  xdotool key Left
  until_true 5 title_is "$wid" "Farbwert: 000000 [Hintergrund]" || fail "Left: $(title_of "$wid")"
  menu alt+b e
  until_true 5 title_is "$wid" "Farbwert: 010000 [Hintergrund]" ||
    fail "paste of our own copy: $(title_of "$wid")"
  # A click on the summary line, 123 pixels below the top of the 214 of the client area.
  height=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: [0-9]*x//p')
  xdotool mousemove --window "$wid" 200 $((height - 214 + 123)) click 1
  until_true 5 clipboard_is "RGB(1, 0, 0) = 010000 (Hex)" ||
    fail "copy of the summary line: '$(xclip -o -selection clipboard)'"

  hang_owner
  menu alt+b e
  menu alt+m d
  until_true 5 title_is "$wid" "Farbwert: 1 [Hintergrund]" ||
    fail "unresponsive after a paste from a hung owner: $(title_of "$wid")"
  close_tintar
  end_processes "$hung"
  : >"$work/hang"
done
echo "e2e fallback: passed"
