#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening the build asks for, read off the built programs and the module themselves:
# a stack protector, relocations made read-only and bound at start, position-independent
# programs and, in a release build, fortified calls. The package test's lintian sees the
# same, but only where a package can be built and installed.
#   hardening_check.sh fortified|unfortified FILE...
set -euo pipefail
fortify=$1
shift
failed=0
bad() {
  echo "FAIL: $1: $2" >&2
  failed=1
}

for file in "$@"; do
  segments=$(readelf -lW "$file")
  dynamic=$(readelf -dW "$file")
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q ' __stack_chk_fail@' <<<"$symbols" || bad "$file" "no stack protector (__stack_chk_fail)"
  grep -q '^ *GNU_RELRO ' <<<"$segments" || bad "$file" "no RELRO segment"
  grep -qE '\(FLAGS\) +.*\bBIND_NOW\b|\(FLAGS_1\) +Flags:.*\bNOW\b|\(BIND_NOW\)' <<<"$dynamic" ||
    bad "$file" "relocations not bound at start (no BIND_NOW)"
  [ "$(readelf -hW "$file" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')" = DYN ] ||
    bad "$file" "not position-independent (ELF type is not DYN)"
  # A program, not a library: it names its loader.
  if grep -q '^ *INTERP ' <<<"$segments"; then
    grep -qE '\(FLAGS_1\) +Flags:.*\bPIE\b' <<<"$dynamic" || bad "$file" "not a PIE (no FLAGS_1 PIE)"
  fi
  # Each of them reads into a buffer of known size, which fortification checks.
  if [ "$fortify" = fortified ]; then
    grep -qE ' __[a-z0-9_]+_chk@' <<<"$symbols" || bad "$file" "no fortified call (*_chk)"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "hardening: passed ($# files)"
