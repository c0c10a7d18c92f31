#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening the build asks for, read off the built programs and the module themselves:
# a stack protector, relocations made read-only and bound at start, position-independent
# programs and, in a release build, fortification. The package test's lintian sees the
# same, but only where a package can be built and installed.
# A file with no checked call at all is one that lintian calls unfortified: it must be
# named in the package's lintian overrides, whose reason this check proves.
#   hardening_check.sh fortified|unfortified COMPILE_COMMANDS LINTIAN_OVERRIDES PROGRAM FILE...
set -euo pipefail
fortify=$1
commands=$2
overrides=$3
shift 3
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
done

if [ "$fortify" = fortified ]; then
  # A binary shows fortification only where a call's buffer size is known, which code can
  # change at any time; the program always has such calls. Every other file is judged by
  # how each of its sources was compiled.
  grep -qE ' __[a-z0-9_]+_chk@' <<<"$(readelf --dyn-syms -W "$1")" ||
    bad "$1" "no fortified call (*_chk)"
  unfortified=$(python3 - "$commands" <<'PY'
import json, re, sys
for entry in json.load(open(sys.argv[1])):
    command = entry.get("command", " ".join(entry.get("arguments", [])))
    if "/_deps/" in entry["file"] or "autogen" in entry["file"]:
        continue
    levels = re.findall(r"-D_FORTIFY_SOURCE=(\d)", command)
    optimised = re.search(r"(^|\s)-O[1-3s]\b", command)
    if not levels or int(levels[-1]) < 2 or not optimised:
        print(entry["file"])
PY
  )
  [ -z "$unfortified" ] || bad "$commands" "compiled without fortification: $(echo $unfortified)"

  # The overrides' reason: these flags do check an unbounded call at run time, so a binary
  # built with them and holding no checked call has none that was not proven when compiled.
  probe_command=$(python3 - "$commands" "$work/probe.cpp" "$work/probe.o" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("/platform/x11/holder_main.cpp"):
        words = shlex.split(entry.get("command", " ".join(entry.get("arguments", []))))
        words[words.index("-o") + 1] = sys.argv[3]
        words[words.index("-c") + 1] = sys.argv[2]
        print(shlex.join(words))
PY
  )
  cat >"$work/probe.cpp" <<'CPP'
#include <unistd.h>
long Probe(int fd, unsigned long size) {
  char buffer[8];
  return read(fd, buffer, size) + buffer[0];
}
CPP
  if [ -z "$probe_command" ] || ! (cd "$work" && eval "$probe_command") ||
    ! nm -u "$work/probe.o" | grep -q ' __read_chk$'; then
    bad "$commands" "the helper's compile command does not fortify an unbounded read"
  fi
  for file in "$@"; do
    named="hardening-no-fortify-functions [usr/libexec/tintar/${file##*/}]"
    if grep -qE ' __[a-z0-9_]+_chk@' <<<"$(readelf --dyn-syms -W "$file")"; then
      ! grep -qF "$named" "$overrides" || bad "$file" "has checked calls, yet the overrides name it"
    else
      grep -qF "$named" "$overrides" || bad "$file" "no checked call, and the overrides do not name it"
    fi
  done
fi
[ "$failed" -eq 0 ] || exit 1
echo "hardening: passed ($# files)"
