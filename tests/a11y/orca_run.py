#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts Orca as /usr/bin/orca does, with its debug log in LOG, line by line:

  orca_run.py LOG [ORCA ARGUMENTS]

Beside any other Orca of the same user: the launcher refuses to start while one runs (and
--replace would end it), and a test must leave the user's own screen reader alone. Orca's
own --debug-file is written in blocks, so a test reading it would wait for the next block."""
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []

from orca import debug  # noqa: E402  (after the launcher has set Orca's paths)

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
sys.argv[0:2] = ["orca"]
sys.exit(launcher.main())
