#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears: Orca, in German, on the program's window under openbox, its
# speech read from its debug log (no speech server is started, nothing is played). After
# each action of the table below Orca must say the given words, as often as the table says;
# a paste says its final colour only, not the colours its channels pass through on the way.
#   orca_speech.sh TINTAR XWIN WMWIN QT_VERSION
tintar=$1
xwin=$2
wmwin=$3
# From Qt 6.8 on a slider's value has a text of its own, on the channel's scale: Orca 48
# reads "10 von 255" (and adds a percentage); before, Orca reads the bare number.
of=""
[ "$(printf '%s\n' 6.8 "$4" | sort -V | head -n1)" != 6.8 ] || of=" von 255"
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
until_true 30 sh -c "grep -aqs 'SPEECH OUTPUT: .Rot [a-zA-Z]* 10$of[ .]' '$log'" ||
  fail "Orca never read the focused slider as 'Rot ... 10$of': $(said)"
# Where am I (KP_Enter, Orca's own key) reads it alike.
xdotool windowfocus --sync "$wid"
xdotool key KP_Enter
until_true 30 sh -c "[ \$(grep -ac 'SPEECH OUTPUT: .Rot [a-zA-Z]* 10$of[ .]' '$log') -ge 2 ]" ||
  fail "where am I did not read the slider as 'Rot ... 10$of': $(said | tr '\n' '|')"

# keys (or press-summary: the summary line's press action, through AT-SPI) | clipboard
# before (or -) | words Orca must say after them | how often they are said in the whole run
# (or - for words that are Orca's own, such as a focused control's name) | a pattern of
# lines that must not be said after these keys (or -)
steps=(
  "Right|-|Farbwert: 0B80FF|1|-"
  # The menu bar's own mode, entered by Escape out of a menu: a command chosen there is
  # heard, and the slider has the keys again.
  "alt+b Escape alt+m d|-|Dezimal gewählt, Farbwert: 16744459|1|-"
  "Right|-|Farbwert: 16744460|1|-"
  # Entered by Alt alone, as when a window manager takes an Alt+drag.
  "alt m h h Return|-|HTML-Standard ein, Farbwert: 16750848|1|-"
  "Right|-|Farbwert: 16750899|1|-"
  "F10 Return|-|Vordergrundfarbe ein|1|-"
  # A paste that moves the focused slider says the slider's value in its colour only.
  "alt+b e|33023|Eingefügt, Farbwert: 39423|2|^[0-9]+( |$)"
  # A colour equal to the one shown is taken all the same.
  "alt+b e|-|Eingefügt, Farbwert: 39423|2|^Nichts"
  "alt+b e|rot|Nichts eingefügt|1|-"
  "alt+b k|-|Kopiert: 39423|1|-"
  # The summary line reads as something to press.
  "Tab Tab Tab|-|RGB(255, 153, 0) = 39423 (Long) |-|Beschriftung|label"
  "space|-|Kopiert: RGB(255, 153, 0) = 39423 (Long)|2|-"
  # The words go where Orca's focus is, wherever that is: here the menu bar's active title,
  # in its keyboard mode, when the summary line is pressed through AT-SPI meanwhile.
  "alt|-|Bearbeiten|-|-"
  "press-summary|-|Kopiert: RGB(255, 153, 0) = 39423 (Long)|2|-"
  # Leaving the mode by Escape gives the focus back: Orca reads the control again.
  "Escape|-|RGB(255, 153, 0) = 39423 (Long) |-|-"
)
for step in "${steps[@]}"; do
  IFS='|' read -r keys clip words times never <<<"$step"
  [ "$clip" = - ] || put_clipboard "$clip"
  before=$(said | wc -l)
  if [ "$keys" = press-summary ]; then
    timeout -k 5 60 /usr/bin/python3 "$here/a11y_check.py" press-summary >/dev/null
  else
    # Orca hears every key before the program does, through the accessibility bus; keys
    # sent faster than that round trip can reach the program out of order.
    xdotool windowfocus --sync "$wid"
    xdotool key --delay 400 $keys
  fi
  until_true 30 sh -c "grep -aF \"SPEECH OUTPUT: '\" '$log' | tail -n +$((before + 1)) |
                       grep -qF -- \"$words\"" ||
    fail "after '$keys' Orca said: $(said | tail -n +$((before + 1)) | tr '\n' '|')"
  heard=$(said | tail -n +$((before + 1)))
  if [ "$never" != - ] && grep -qE -- "$never" <<<"$heard"; then
    fail "after '$keys' Orca said: $(tr '\n' '|' <<<"$heard")"
  fi
done
clipboard_is "RGB(255, 153, 0) = 39423 (Long)" ||
  fail "Space on the summary line left '$(xclip -o -selection clipboard)' on the clipboard"

# As often as the table says; and of the colours only those above, so no paste spoke a
# channel on its way.
for step in "${steps[@]}"; do
  IFS='|' read -r keys clip words times never <<<"$step"
  [ "$times" != - ] || continue
  count=$(said | grep -cxF -- "$words" || true)
  [ "$count" -eq "$times" ] || fail "'$words' was said $count times: $(said | tr '\n' '|')"
done
# The slider's new value, after a key, on the same scale.
said | grep -qxE -- "11$of( .*)?" ||
  fail "Orca never said the value '11$of': $(said | tr '\n' '|')"
colours=$(said | grep -o 'Farbwert: [0-9A-F]*$' | sort -u | tr '\n' ' ')
[ "$colours" = "Farbwert: 0B80FF Farbwert: 16744459 Farbwert: 16744460 Farbwert: 16750848 \
Farbwert: 16750899 Farbwert: 39423 " ] || fail "Orca said these colours: $colours"
# Nor was the colour said again as the window's new title.
titles=$(said | grep -E '\[(Hinter|Vorder)grund\]$' || true)
[ -z "$titles" ] || fail "Orca said the title again: $titles"
close_tintar
echo "orca speech: passed"
