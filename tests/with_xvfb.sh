#!/usr/bin/env bash
# Runs a command against a private Xvfb, which ends with it.
#   with_xvfb.sh CMD [ARGS...]
source "$(dirname "$0")/x11_lib.sh"
start_xvfb
status=0
"$@" || status=$?
exit "$status"
