#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears: Orca, in German, on the program's window under openbox, its
# speech read from its debug log (no speech server is started, nothing is played). After
# each action of the table below Orca must say the given words, once; a paste says its
# final colour only, not the colours its channels pass through on the way.
#   orca_speech.sh TINTAR XWIN WMWIN
tintar=$1
xwin=$2
wmwin=$3
here=$(dirname "$0")
source "$here/../x11_lib.sh"
source "$here/a11y_lib.sh"

start_xvfb
start_a11y_bus
spawn openbox --sm-disable >"$work/wm.log" 2>&1
until_true 20 "$wmwin" wm >/dev/null || fail "openbox did not start: $(cat "$work/wm.log")"

# Orca's settings, caches and its gsettings stay in the test's own folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache" GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# Orca's own words in German; Python's gettext needs no generated locale for that.
export LANGUAGE=de LANG=C.UTF-8
# A speech server that cannot be started: Orca still logs every utterance.
export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/no-speechd.sock"
log="$work/orca.log"
spawn /usr/bin/python3 "$here/orca_run.py" "$log" -u "$work/home/orca"
said() { grep -a "SPEECH OUTPUT: '" "$log" | sed "s/^.*SPEECH OUTPUT: '//; s/' *{.*$//"; }
until_true 60 sh -c "grep -aqs 'SPEECH OUTPUT: .Bildschirmleser an' '$log'" ||
  fail "Orca did not start in German: $(tail -n 20 "$log")"

put_clipboard 0A80FF
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_tintar
# Orca's role names come from AT-SPI's own catalogue, which wants a generated German
# locale: Orca 48 says "slider" without one.
until_true 30 sh -c "grep -aqs 'SPEECH OUTPUT: .Rot [a-zA-Z]* 10' '$log'" ||
  fail "Orca never read the focused slider: $(said)"

# keys | clipboard before (or -) | words Orca must say after them, said once (or - for
# words that are Orca's own, such as a focused control's name)
steps=(
  "Right|-|Farbwert: 0B80FF"
  "alt+m d|-|Dezimal gewählt, Farbwert: 16744459"
  "alt+m h h Return|-|HTML-Standard ein, Farbwert: 16750848"
  "alt+b v|-|Vordergrundfarbe ein"
  "alt+b e|33023|Eingefügt, Farbwert: 39423"
  "alt+b e|-|Nichts eingefügt"
  "alt+b k|-|Kopiert: 39423"
  "Tab Tab Tab|-|RGB(255, 153, 0) = 39423 (Long)|-"
  "space|-|Kopiert: RGB(255, 153, 0) = 39423 (Long)"
)
for step in "${steps[@]}"; do
  IFS='|' read -r keys clip words once <<<"$step"
  [ "$clip" = - ] || put_clipboard "$clip"
  before=$(said | wc -l)
  # Orca hears every key before the program does, through the accessibility bus; keys
  # sent faster than that round trip can reach the program out of order.
  xdotool windowfocus --sync "$wid"
  xdotool key --delay 400 $keys
  until_true 30 sh -c "grep -aF \"SPEECH OUTPUT: '\" '$log' | tail -n +$((before + 1)) |
                       grep -qF -- \"$words\"" ||
    fail "after '$keys' Orca said: $(said | tail -n +$((before + 1)) | tr '\n' '|')"
done
clipboard_is "RGB(255, 153, 0) = 39423 (Long)" ||
  fail "Space on the summary line left '$(xclip -o -selection clipboard)' on the clipboard"

# Once each; and of the colours only those above, so no paste spoke a channel on its way.
for step in "${steps[@]}"; do
  IFS='|' read -r keys clip words once <<<"$step"
  [ "$once" != - ] || continue
  count=$(said | grep -cxF -- "$words" || true)
  [ "$count" -eq 1 ] || fail "'$words' was said $count times: $(said | tr '\n' '|')"
done
colours=$(said | grep -o 'Farbwert: [0-9A-F]*$' | sort -u | tr '\n' ' ')
[ "$colours" = "Farbwert: 0B80FF Farbwert: 16744459 Farbwert: 16750848 Farbwert: 39423 " ] ||
  fail "Orca said these colours: $colours"
# Nor was the colour said again as the window's new title.
titles=$(said | grep -E '\[(Hinter|Vorder)grund\]$' || true)
[ -z "$titles" ] || fail "Orca said the title again: $titles"
close_tintar
echo "orca speech: passed"
