#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line: what each asks for, prints and ends with; a starting colour, --print,
# Qt's own options, and -display, whose server the clipboard must use too.
#   e2e_command_line.sh TINTAR XWIN
tintar=$1
xwin=$2
source "$(dirname "$0")/x11_lib.sh"

echo "- command lines that end at once, without a display"
# ARGUMENTS | STATUS | STANDARD OUTPUT (a pattern, or empty) | STANDARD ERROR (likewise)
table=(
  "--help|0|^Aufruf: tintar \[Optionen\] \[Farbe\]|"
  "-h|0|--print +schreibt beim Schließen|"
  "--version|0|^tintar [0-9]+\.[0-9]+\.[0-9]+$|"
  "-v|0|^tintar [0-9]+\.[0-9]+\.[0-9]+$|"
  "-d --help|0|-d, --dezimal|"
  "--bogus|2||^tintar: unbekannte Option „--bogus“"
  "-x|2||^tintar: unbekannte Option „-x“"
  "--print --farbe|2||unbekannte Option „--farbe“"
  "XYZ|2||^tintar: „XYZ“ ist keine Farbe"
  "FF80|2||„FF80“ ist keine Farbe"
  "FF80ZZ|2||^tintar: „FF80ZZ“ ist keine Farbe"
  "FF8000 00FF00|2||^tintar: nur eine Farbe"
  "-d FF8000|2||„FF8000“ ist keine Farbe: eine Dezimalzahl"
  "--dezimal 16777216|2||„16777216“ ist keine Farbe"
  "-display|2||^tintar: einer Option fehlt ihr Wert"
  $'\xef\xbb\xbfFF8000|2||„\\\\u\\{feff\\}FF8000“ ist keine Farbe'
  $'-d \xef\xbb\xbf33023|2||„\\\\u\\{feff\\}33023“ ist keine Farbe'
)
for row in "${table[@]}"; do
  IFS='|' read -r args status out err <<<"$row"
  read -ra argv <<<"$args"
  got=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout -k 2 10 "$tintar" "${argv[@]}" \
    >"$work/out" 2>"$work/err" || got=$?
  [ "$got" -eq "$status" ] || fail "tintar $args: status $got, not $status: $(cat "$work/err")"
  for stream in out err; do
    pattern=${!stream}
    if [ -z "$pattern" ]; then
      [ ! -s "$work/$stream" ] || fail "tintar $args wrote to std$stream: $(cat "$work/$stream")"
    else
      grep -qE -- "$pattern" "$work/$stream" ||
        fail "tintar $args: std$stream lacks '$pattern': $(cat "$work/$stream")"
    fi
  done
done
echo "- a colour it cannot read is shown short and printable, however long"
printf -v long 'FF8000\x1b[2J%0131000d' 0
# COLOUR | ITS EXCERPT
for row in "$long|„FF8000\\x1b[2J00000000000000…“" $'\x7f\x01\xc3\xa4\xff|„\\x7f\\x01ä\\u{fffd}“'; do
  IFS='|' read -r colour excerpt <<<"$row"
  status=0
  env -u DISPLAY "$tintar" "$colour" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "an unreadable colour: status $status"
  [ "$(wc -c <"$work/err")" -lt 300 ] || fail "$(wc -c <"$work/err") bytes on standard error"
  ! tr -d '\n' <"$work/err" | LC_ALL=C.UTF-8 grep -q '[[:cntrl:]]' ||
    fail "standard error holds control characters: $(od -c "$work/err" | head -n3)"
  grep -qF -- "$excerpt ist keine Farbe" "$work/err" || fail "not '$excerpt': $(cat "$work/err")"
done

echo "- an output that takes nothing is a failure, and says so"
for row in "--help|>/dev/full" "--version|>&-" "--print|>&-" "--print 00FF00|>/dev/full"; do
  IFS='|' read -r args redirect <<<"$row"
  status=0
  env -u DISPLAY sh -c "exec \"\$0\" $args $redirect" "$tintar" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "tintar $args $redirect: status $status"
  grep -q '^tintar: die Standardausgabe nimmt nichts an' "$work/err" ||
    fail "tintar $args $redirect said: $(cat "$work/err")"
done

# The help names every option it takes, with the same spelling as the man page.
for option in -d --dezimal -p --print -h --help -v --version; do
  grep -qE -- "(^| )$option[ ,]" <(env -u DISPLAY "$tintar" --help) || fail "--help lacks $option"
done

start_xvfb

# run_window ARGUMENTS...: starts the program with them; sets $app and $wid; its standard
# output goes to $work/printed, as a script's command substitution would take it.
run_window() {
  : >"$work/printed"
  spawn sh -c 'printed=$("$@"); status=$?; printf "%s" "$printed" >"$0"; exit $status' \
    "$work/printed" "$tintar" "$@"
  app=$spawned
  wid=$(wait_window '^Farbwert: ')
}

echo "- a starting colour takes the place of the clipboard's"
put_clipboard 0A00AB
for row in "FF8000|Farbwert: FF8000 [Hintergrund]" "ff8000|Farbwert: FF8000 [Hintergrund]" \
  "-d 33023|Farbwert: 33023 [Hintergrund]" "--dezimal 0|Farbwert: 0 [Hintergrund]" \
  "-style Fusion 123456|Farbwert: 123456 [Hintergrund]" \
  "-reverse -p 654321|Farbwert: 654321 [Hintergrund]"; do
  IFS='|' read -r args title <<<"$row"
  read -ra argv <<<"$args"
  run_window "${argv[@]}"
  until_true 5 title_is "$wid" "$title" || fail "tintar $args: $(title_of "$wid")"
  # The clipboard's colour must not come later either.
  sleep 0.5
  title_is "$wid" "$title" || fail "tintar $args, later: $(title_of "$wid")"
  close_tintar
done

echo "- --dezimal alone: the decimal display, and the clipboard's colour"
put_clipboard 33023
run_window --dezimal
until_true 5 title_is "$wid" "Farbwert: 33023 [Hintergrund]" || fail "title: $(title_of "$wid")"
close_tintar

echo "- --print writes the value shown, as copied, when the window closes"
run_window --print 00FF00
xdotool windowfocus --sync "$wid"
xdotool key End
until_true 5 title_is "$wid" "Farbwert: FFFF00 [Hintergrund]" || fail "End: $(title_of "$wid")"
[ ! -s "$work/printed" ] || fail "printed before the close: $(cat "$work/printed")"
close_tintar
[ "$(cat "$work/printed")" = FFFF00 ] || fail "printed '$(cat "$work/printed")'"
run_window -p -d
menu alt+m h
until_true 5 title_is "$wid" "Farbwert: 33023 [Hintergrund]" || fail "title: $(title_of "$wid")"
close_tintar
[ "$(cat "$work/printed")" = 33023 ] || fail "printed '$(cat "$work/printed")' in decimal"
echo "- --print to a file that cannot grow fails at the close, and says so"
# With SIGXFSZ ignored, a write past the size limit fails with EFBIG, as on a full disk;
# standard error goes through a pipe, to a reader started before the limit.
spawn bash -c 'exec 2> >(exec cat >"$2"); trap "" XFSZ; ulimit -f 0; exec "$0" --print 00FF00 >"$1"' \
  "$tintar" "$work/printed" "$work/err"
app=$spawned
wid=$(wait_window '^Farbwert: ')
"$xwin" close "$wid" || fail "could not ask the window to close"
timeout -k 1 10 tail --pid="$app" -f /dev/null || fail "the program did not end at the close"
status=0
wait "$app" || status=$?
[ "$status" -eq 1 ] || fail "--print past the size limit: status $status"
until_true 5 grep -q . "$work/err" || true
grep -q '^tintar: die Standardausgabe nimmt nichts an' "$work/err" ||
  fail "--print past the size limit said: $(cat "$work/err")"
echo "- without --print nothing is written"
run_window 00FF00
close_tintar
[ ! -s "$work/printed" ] || fail "printed '$(cat "$work/printed")' without --print"

echo "- -display: the window, the start-up paste and the copy on that server"
other=$DISPLAY
put_clipboard C0FFEE
start_xvfb
first=$DISPLAY
# An owner on the environment's server too, which the program must not read.
printf 0A0B0C >"$work/first"
spawn xclip -quiet -selection clipboard -i "$work/first" >/dev/null 2>&1
until_true 5 clipboard_is 0A0B0C || fail "xclip did not take the first server's clipboard"
spawn env DISPLAY="$first" "$tintar" -display "$other"
app=$spawned
export DISPLAY=$other
wid=$(wait_window '^Farbwert: ')
until_true 5 title_is "$wid" "Farbwert: C0FFEE [Hintergrund]" || fail "title: $(title_of "$wid")"
end_and_copy FFFFEE
holder=$("$xwin" owner-pid) || fail "no holder on the program's display"
adopt "$holder"
close_tintar
clipboard_is FFFFEE || fail "gone after closing: '$(timeout -k 2 5 xclip -o -selection clipboard)'"
DISPLAY=$first clipboard_is 0A0B0C ||
  fail "the other server's clipboard changed"
