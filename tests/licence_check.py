#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence the tree declares, checked three ways: every file carries one (reuse lint),
the package's copyright file says the same stanza by stanza, and the AppStream metadata
names the program's licence.
    licence_check.py SOURCE_DIR"""

import fnmatch
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def reuse(tree, *args):
    return subprocess.run(["reuse", "--root", str(tree), *args], capture_output=True, text=True)


def stanzas(copyright_file):
    """(patterns, licence) of each Files stanza, in order: the last match wins."""
    out = []
    for block in copyright_file.read_text().split("\n\n"):
        fields = dict(re.findall(r"^(\S+): *(.*)$", block, re.M))
        if "Files" in fields:
            out.append((fields["Files"].split(), fields["License"].strip()))
    return out


def main():
    source = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        # Outside a git checkout reuse would read the build folders too: lint a clean copy.
        tree = source
        if not (source / ".git").exists():
            tree = Path(tmp) / "tree"
            shutil.copytree(source, tree, ignore=shutil.ignore_patterns("build*", "__pycache__"))
        lint = reuse(tree, "lint")
        if lint.returncode != 0:
            print(lint.stdout)
            fail("reuse lint")
        spdx = reuse(tree, "spdx")
    if spdx.returncode != 0:
        fail(f"reuse spdx: {spdx.stderr}")

    declared = {}
    for block in spdx.stdout.split("\n\n"):
        name = re.search(r"^FileName: \./(.*)$", block, re.M)
        if name:
            declared[name.group(1)] = set(re.findall(r"^LicenseInfoInFile: (.*)$", block, re.M))

    rules = stanzas(source / "resources" / "copyright")
    for path, licences in sorted(declared.items()):
        said = None
        for patterns, licence in rules:
            if any(fnmatch.fnmatchcase(path, p) for p in patterns):
                said = licence
        if said is None or licences != {said}:
            fail(f"{path}: its headers say {sorted(licences)}, the copyright file {said}")

    program = next(licence for patterns, licence in rules if patterns == ["*"])
    metainfo = (source / "resources" / "tintar.metainfo.xml.in").read_text()
    if f"<project_license>{program}</project_license>" not in metainfo:
        fail(f"the metadata does not name {program} as the program's licence")
    print(f"licence: {len(declared)} files agree")


main()
