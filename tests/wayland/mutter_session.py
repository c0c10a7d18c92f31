#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests need of a headless mutter and of the accessibility bus.

  mutter_session.py keyboard FIFO READY_FILE  a virtual keyboard through mutter's
                                              RemoteDesktop interface (a headless seat has
                                              none, and without one no client gets the
                                              focus); then types each line read from FIFO,
                                              keys such as alt+b or k, until ended
  mutter_session.py title                     prints the program's window title, as AT-SPI
                                              shows it
  mutter_session.py active                    succeeds once the window is active (has the
                                              keyboard focus), as AT-SPI shows it
  mutter_session.py menu_open                 succeeds while a menu of the menu bar shows
  mutter_session.py set_value SLIDER VALUE    sets a slider's value through AT-SPI
  mutter_session.py press NAME                a menu entry's press action through AT-SPI
"""
import sys
import time

from gi.repository import Gio, GLib

KEYSYMS = {"alt": 0xFFE9, "shift": 0xFFE1, "Home": 0xFF50, "Left": 0xFF51, "Right": 0xFF53,
           "F4": 0xFFC1}


def keysym(name):
    return KEYSYMS.get(name, ord(name[0]) if len(name) == 1 else None)


def keyboard(fifo, ready_file):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path,
                             "org.gnome.Mutter.RemoteDesktop" + interface, method, args, None,
                             Gio.DBusCallFlags.NONE, 10000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "", "CreateSession").unpack()[0]
    call(session, ".Session", "Start")

    def key(sym, pressed):
        call(session, ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, pressed)))

    # The first key makes the keyboard.
    key(KEYSYMS["shift"], True)
    key(KEYSYMS["shift"], False)
    with open(ready_file, "w") as ready:
        ready.write("ready\n")
    while True:
        with open(fifo) as lines:
            for line in lines:
                for combo in line.split():
                    syms = [keysym(part) for part in combo.split("+")]
                    for sym in syms:
                        key(sym, True)
                    for sym in reversed(syms):
                        key(sym, False)
                    # A menu that a combination opens must be there for the next.
                    time.sleep(0.3)


def application():
    import pyatspi
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "tintar" and app.childCount > 0:
                return app
        time.sleep(0.05)
    sys.exit("the program is not on the accessibility bus")


def title():
    print(application()[0].name)


def active():
    import pyatspi
    if not application()[0].getState().contains(pyatspi.STATE_ACTIVE):
        sys.exit(1)


def menu_open():
    import pyatspi

    def popups(accessible):
        for child in accessible:
            if child is None:
                continue
            if child.getRoleName() == "popup menu":
                yield child
            elif child.getRoleName() in ("frame", "menu bar", "menu item", "menu"):
                yield from popups(child)

    if not any(p.getState().contains(pyatspi.STATE_SHOWING) for p in popups(application())):
        sys.exit(1)


def set_value(name, value):
    def sliders(accessible):
        for child in accessible:
            if child is None:
                continue
            if child.getRoleName() == "slider":
                yield child
            elif child.getRoleName() in ("frame", "filler", "panel"):
                yield from sliders(child)

    for slider in sliders(application()):
        if slider.name == name:
            slider.queryValue().currentValue = float(value)
            return
    sys.exit("no slider %r" % name)


def press(name):
    import pyatspi

    def entries(accessible):
        for child in accessible:
            if child.getRoleName() in ("menu item", "check menu item", "radio menu item"):
                yield child
            yield from entries(child)

    for entry in entries(application()[0]):
        if entry.name == name:
            action = entry.queryAction()
            action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
            return
    sys.exit("no menu entry %r" % name)


if __name__ == "__main__":
    commands = {"keyboard": keyboard, "title": title, "active": active, "menu_open": menu_open,
                "set_value": set_value, "press": press}
    commands[sys.argv[1]](*sys.argv[2:])
