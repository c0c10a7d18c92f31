#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program takes its helper from where it was installed to put it, never from
# a file planted beside it where the build tree keeps its own.
#   e2e_installed.sh BUILD_DIR XWIN
build=$1
xwin=$2
source "$(dirname "$0")/x11_lib.sh"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
real="$prefix/libexec/tintar/tintar-clipboard"
[ -x "$real" ] || fail "no holder installed in libexec"
# A planted holder that would even work, so that only its trace gives it away.
cat >"$prefix/bin/tintar-clipboard" <<SCRIPT
#!/bin/sh
: >"$work/planted-ran"
exec "$real"
SCRIPT
chmod +x "$prefix/bin/tintar-clipboard"
start_xvfb

echo "- the installed program copies through libexec/tintar, not bin/"
tintar="$prefix/bin/tintar"
start_tintar
end_and_copy FF0000
holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
adopt "$holder"
[ "$(readlink "/proc/$holder/exe")" = "$(readlink -f "$real")" ] ||
  fail "the holder is $(readlink "/proc/$holder/exe"), not $real"
[ ! -e "$work/planted-ran" ] || fail "the planted holder ran"
close_tintar
