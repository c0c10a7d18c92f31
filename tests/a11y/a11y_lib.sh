# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A private session bus and accessibility bus for a test, on top of x11_lib.sh, which ends
# what the buses start (the accessibility bus, anything activated) as well.

# start_a11y_bus [SESSION_BUS]: the session bus (SESSION_BUS, an address, where given), the
# accessibility bus and its registry.
start_a11y_bus() {
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
  if [ -n "${1:-}" ]; then
    DBUS_SESSION_BUS_ADDRESS=$1
  else
    spawn dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/bus.log"
    buses+=("$spawned")
    until_true 20 grep -q . "$work/bus" || fail "no session bus: $(cat "$work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  fi
  export DBUS_SESSION_BUS_ADDRESS
  spawn /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>"$work/launcher.log"
  buses+=("$spawned")
  local launcher=$spawned
  until_true 20 pgrep -P "$launcher" >/dev/null || fail "no accessibility bus"
  adopt $(pgrep -P "$launcher" || true)
  buses+=($(pgrep -P "$launcher"))
  spawn /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1
  until_true 20 grep -q running "$work/registry.log" ||
    fail "no registry: $(cat "$work/registry.log")"
}
