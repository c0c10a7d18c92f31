#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it, starts the installed program on Xvfb, closes it
# and removes the package again. Needs root; skipped (exit 77) otherwise.
#   deb_check.sh BUILD_DIR XWIN
build=$1
xwin=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root; run as root on a throw-away machine"
  exit 77
fi
if dpkg-query -W -f='${db:Status-Status}' tintar 2>/dev/null | grep -q installed; then
  echo "SKIP: a tintar package is installed already; not touching it"
  exit 77
fi
source "$(dirname "$0")/x11_lib.sh"
source "$(dirname "$0")/appstream_lib.sh"
removed=0
# Through apt-get, which waits for the package lock: other installs may be running.
apt=(apt-get -o DPkg::Lock::Timeout=120 -y -q --no-install-recommends)
remove() { [ "$removed" -eq 1 ] || "${apt[@]}" remove tintar >/dev/null; removed=1; }
trap 'remove; cleanup' EXIT

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/tintar_*.deb)
command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps test installs it)"
lintian -I --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
# Clean, informational tags included; the overrides the package ships are the hardening
# test's to prove. lintian's AppStream tag stands for whatever appstreamcli reports on the
# package's files, which gets the install test's rule instead.
ignored='^running with root privileges'
if grep -q 'appstream-metadata-validation-failed' "$work/lintian"; then
  dpkg-deb -x "$deb" "$work/unpacked"
  issues=$(appstream_issues "$build" validate-tree "$work/unpacked")
  [ -z "$issues" ] || fail "appstreamcli on the package: $issues"
  ignored+='|appstream-metadata-validation-failed'
fi
reported=$(grep -vE "$ignored" "$work/lintian" || true)
[ -z "$reported" ] || fail "lintian -I reports: $reported"
unfortified=$(python3 -c '
import json, sys
for unit in json.load(open(sys.argv[1])):
    if "/tests/" not in unit["file"] and "/bench/" not in unit["file"] and \
       "-D_FORTIFY_SOURCE" not in unit["command"]:
        print(unit["file"])' "$build/compile_commands.json")
[ -z "$unfortified" ] || fail "compiled without fortification: $unfortified"
"${apt[@]}" install "$deb" >/dev/null
[ -x /usr/bin/tintar ] && [ -x /usr/libexec/tintar/tintar-clipboard ] || fail "not installed"
# The package's man page names the package's files, under /usr.
zcat /usr/share/man/man1/tintar.1.gz | grep -qx '\.I /usr/bin/tintar' ||
  fail "the man page names $(zcat /usr/share/man/man1/tintar.1.gz | grep -m1 '^\.I .*/bin/tintar$')"

start_xvfb
tintar=/usr/bin/tintar
put_clipboard leer
start_tintar
title_is "$wid" "Farbwert: 000000 [Hintergrund]" || fail "title: $(title_of "$wid")"
# The installed program finds the installed helper: its copy outlives the window.
menu alt+b k
until_true 5 clipboard_is 000000 || fail "copy: '$(xclip -o -selection clipboard)'"
close_tintar
clipboard_is 000000 || fail "copy gone after closing"
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$holder"
[ "$(readlink "/proc/$holder/exe")" = /usr/libexec/tintar/tintar-clipboard ] ||
  fail "held by $(readlink "/proc/$holder/exe")"
remove
[ ! -e /usr/bin/tintar ] || fail "still there after removing the package"
echo "deb: passed"
