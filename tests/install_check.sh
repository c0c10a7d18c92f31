#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop needs from it.
#   install_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/appstream_lib.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tintar libexec/tintar/tintar-clipboard libexec/tintar/tintar-wayland-clipboard \
  libexec/tintar/tintar-wayland.so "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" share/man/man1/tintar.1.gz \
  share/icons/hicolor/{32x32,64x64,128x128}/apps/"$id".png; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/tintar" ] && [ -x "$prefix/libexec/tintar/tintar-clipboard" ] ||
  fail "programs not executable"

desktop="$prefix/share/applications/$id.desktop"
# Hints too: one main category, or a menu lists the program twice.
hints=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$hints" ] || fail "desktop entry: $hints"
# The menu shows the icon the entry names, looked up by that name in the icon theme.
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 32 64 128; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
    fail "the desktop entry names the icon '$icon', which is not installed at ${size}x${size}"
done
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metadata names no licence for the program"
# Only the addresses this build was configured with; none by default.
configured=$(sed -n 's/^TINTAR_\(HOMEPAGE\|SCREENSHOT_URL\):STRING=//p' "$build/CMakeCache.txt")
urls=$(grep -oE '(https?|ftp)://[^<"]*' "$metainfo" || true)
[ "$(sort <<<"$urls" | sed '/^$/d')" = "$(sort <<<"$configured" | sed '/^$/d')" ] ||
  fail "the metadata names $urls, configured: $configured"
issues=$(appstream_issues "$build" validate "$metainfo")
[ -z "$issues" ] || fail "appstreamcli: $issues"
warnings=$(zcat "$prefix/share/man/man1/tintar.1.gz" | groff -ww -man -z 2>&1)
[ -z "$warnings" ] || fail "man page: $warnings"
# The man page names the files of this install, each of them there, and every part the
# program loads or starts from libexec.
named=$(zcat "$prefix/share/man/man1/tintar.1.gz" |
  sed -n '/^\.SH FILES/,/^\.SH EXIT/{s/^\.I //p}' | sed 's/\\-/-/g')
for path in $named; do
  compgen -G "$path" >/dev/null || fail "the man page names $path, which this install lacks"
done
while read -r part; do
  grep -qxF "$part" <<<"$named" || fail "the man page does not name $part"
done < <(find "$prefix/libexec/tintar" -type f)

# Every column is one stripe colour of the 16 standard ones, or transparent past the
# tenth stripe.
for size in 32 64 128; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $size: size"
  bad=$(convert "$png" -depth 8 txt:- | awk -v scale=$((size / 32)) '
    BEGIN {
      split("FF0000 FFFF00 00FFFF FF00FF 008000 0000FF 000080 000000 FFFFFF FFFF00", stripe)
      split("000000 800000 008000 808000 000080 800080 008080 C0C0C0 808080 FF0000 " \
            "00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF", sixteen)
      for (i in sixteen) standard[sixteen[i]] = 1
    }
    /^[0-9]/ {
      split($1, xy, /[,:]/)
      n = int(xy[1] / scale / 3) + 1
      for (i = 1; i <= NF; i++) if ($i ~ /^#/) hex = substr($i, 2)
      rgb = substr(hex, 1, 6); alpha = substr(hex, 7, 2)
      if (n > 10) { if (alpha != "00") bad++ }
      else if (alpha != "FF" || rgb != stripe[n] || !(rgb in standard)) bad++
    }
    END { print bad + 0 }')
  [ "$bad" -eq 0 ] || fail "icon $size: $bad pixels off their stripe"
done
echo "install: passed"
