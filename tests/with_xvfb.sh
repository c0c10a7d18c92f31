#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private Xvfb, which ends with it.
#   with_xvfb.sh CMD [ARGS...]
source "$(dirname "$0")/x11_lib.sh"
start_xvfb
status=0
"$@" || status=$?
exit "$status"
