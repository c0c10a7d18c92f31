#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Started with standard input, output or error closed, the program and its X11 holder
# still copy: no connection may land on descriptor 0, 1 or 2.
#   e2e_fds.sh TINTAR XWIN HOLDER
tintar=$1
xwin=$2
holder=$3
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

for closed in '<&-' '>&-' '2>&-'; do
  echo "- the program started with $closed copies"
  put_clipboard 0A00AB
  spawn sh -c "exec \"\$0\" $closed" "$tintar"
  app=$spawned
  wid=$(wait_window '^Farbwert: ')
  until_true 5 title_is "$wid" "Farbwert: 0A00AB [Hintergrund]" || fail "paste: $(title_of "$wid")"
  end_and_copy FF00AB
  close_tintar
  clipboard_is FF00AB || fail "gone after closing: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
  owner=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
  adopt "$owner"
done

echo "- the holder started with standard error closed keeps its text"
answer=$(printf 336699 | sanitized "$holder" 2>&-)
[ "$answer" = ok ] || fail "the holder answered '$answer'"
owner=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$owner"
until_true 5 clipboard_is 336699 || fail "holder: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
put_clipboard other
until_true 5 sh -c "! kill -0 $owner 2>/dev/null" || fail "holder $owner still running"
# It let go of standard error: what a sanitizer build found at its end is in a file.
no_sanitizer_report tintar-clipboard

echo "- a holder that cannot let go of the program's descriptors does not say it holds the text"
# /dev/null read-only, in a mount namespace of the holder's own (root only).
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  put_clipboard other
  : >"$work/ro-null"
  printf 112233 | unshare -m sh -c \
    'mount --bind "$0" /dev/null && mount -o remount,bind,ro /dev/null && exec "$1"' \
    "$work/ro-null" "$holder" >"$work/answer" 2>/dev/null || true
  # It takes the clipboard from xclip, then either answers or ends, leaving it to nobody.
  until_true 5 sh -c '[ -s "$0" ] || ! timeout -k 2 2 xclip -o -selection clipboard >/dev/null 2>&1' \
    "$work/answer" || fail "the holder neither answered nor ended"
  if owner=$("$xwin" owner-pid 2>/dev/null); then
    adopt "$owner"
  fi
  [ ! -s "$work/answer" ] || fail "the holder answered '$(cat "$work/answer")' without /dev/null"
else
  echo "  skipped: needs root for a mount namespace"
fi
