#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and drives the running program through AT-SPI, as a screen reader would.

  a11y_check.py listen READY_FILE     asks for the events below, then waits to be ended
  a11y_check.py tree SCENE X_TITLE    the whole tree against the table of SCENE
  a11y_check.py press NAME [±ENTRY]   a menu entry's press action; waits for each ENTRY's
                                      check mark to be announced as set (+) or taken (-)
  a11y_check.py press-summary         the summary line's press action; prints its caption
  a11y_check.py paste-once TITLE      Einfügen's press action; the swatch and the summary
                                      line each announce one new name, the last one, and
                                      the window one at most, before the paste's result
                                      is spoken; the window is named TITLE
  a11y_check.py single                the program is on the bus once, with its window
  a11y_check.py focused-summary       the summary line has the keyboard focus; prints its
                                      caption
  a11y_check.py move-red VALUE SWATCH sets red through the Value interface and waits for
                                      the value text, the swatch (named SWATCH now) and the
                                      window to announce their names; prints the window's
"""
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

NAME_CHANGE = "object:property-change:accessible-name"
CHECK_CHANGE = "object:state-changed:checked"
# What the program says: an announcement where Qt has one (6.8), else a description.
DESCRIPTION_CHANGE = "object:property-change:accessible-description"
ANNOUNCEMENT = "object:announcement"
EVENTS = [NAME_CHANGE, CHECK_CHANGE, DESCRIPTION_CHANGE]
WAIT = 20  # seconds; generous, for a loaded machine


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump_until(done, seconds=WAIT):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not done():
        if time.monotonic() > deadline:
            return False
        context.iteration(False)
        time.sleep(0.01)
    return True


def application():
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [app for app in desktop if app is not None and app.name == "tintar"
                    and app.childCount > 0]
        return found

    if not pump_until(look):
        fail("the program never appeared on the accessibility bus")
    return found[0]


class Window:
    def __init__(self):
        self.frame = application()[0]
        children = {child.getRoleName(): child for child in self.frame}
        if set(children) != {"filler", "menu bar"}:
            fail("the window holds %s" % sorted(children))
        self.client = list(children["filler"])
        self.menu_bar = children["menu bar"]

    # In the order Qt lists them: the order the window creates them, back to front.
    def channel_label(self, i):
        return self.client[i]

    def swatch(self):
        return self.client[3]

    def value_text(self, i):
        return self.client[4 + i]

    def summary(self):
        return self.client[7]

    def slider(self, i):
        return self.client[9 + i]

    def menu_entries(self):
        return [entry for menu in self.menu_bar for entry in menu[0]
                if entry.getRoleName() in ENTRY_ROLES.values()]

    def menu_entry(self, name):
        for entry in self.menu_entries():
            if entry.name == name:
                return entry
        fail("no menu entry %r" % name)


def role_of(accessible):
    # AT-SPI 2.56 (Debian 13) names the push button "button".
    if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return accessible.getRoleName()


def value_of(accessible):
    try:
        value = accessible.queryValue()
    except NotImplementedError:
        return None
    return (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement)


def targets(accessible, relation):
    return [(target.getRoleName(), target.name)
            for r in accessible.getRelationSet() if r.getRelationType() == relation
            for target in (r.getTarget(i) for i in range(r.getNTargets()))]


def checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


# A checkable entry reads as a check box, the pair of displays as radio buttons.
ENTRY_ROLES = {"Vordergrundfarbe": "check box", "Einfügen": "menu item", "Kopieren": "menu item",
               "Dezimal": "radio button", "Hexadezimal": "radio button",
               "HTML-Standard": "check box"}
CHANNELS = ["Rot", "Grün", "Blau"]
SAMPLE = "Dies ist ein Beispieltext"


def rows(values, summary, swatch, positions, step, *, decimal=False, snapped=False,
         sample="FF0000"):
    """The client area as (role, name, description, (value, min, max, step)), in order,
    and the check marks of the menu. The sample text keeps its first colour, red, until
    it becomes the target."""
    client = [("label", name, "", None) for name in CHANNELS]
    client.append(("label", "Farbfeld " + swatch, "", None))
    client += [("label", text, name, None) for text, name in zip(values, CHANNELS)]
    # The summary line copies itself when pressed.
    client += [("push button", summary, "", None),
               ("label", SAMPLE, "Textfarbe " + sample, None)]
    client += [("slider", name, "", (float(p), 0.0, 255.0, float(step)))
               for name, p in zip(CHANNELS, positions)]
    marks = {"Vordergrundfarbe": sample != "FF0000", "Einfügen": False, "Kopieren": False,
             "Dezimal": decimal, "Hexadezimal": not decimal, "HTML-Standard": snapped}
    return client, marks


# Started with 0A80FF on the clipboard, then Dezimal; then 33023 pasted; then red set to 200
# and HTML-Standard chosen; then Vordergrundfarbe.
SCENES = {
    "hex": ("Farbwert: 0A80FF [Hintergrund]",
            rows(["0A", "80", "FF"], "RGB(10, 128, 255) = 0A80FF (Hex)", "0A80FF",
                 [10, 128, 255], 1)),
    "decimal": ("Farbwert: 16744458 [Hintergrund]",
                rows(["10", "128", "255"], "RGB(10, 128, 255) = 16744458 (Long)", "0A80FF",
                     [10, 128, 255], 1, decimal=True)),
    "decimal-pasted": ("Farbwert: 33023 [Hintergrund]",
                       rows(["255", "128", "0"], "RGB(255, 128, 0) = 33023 (Long)", "FF8000",
                            [255, 128, 0], 1, decimal=True)),
    "snapped": ("Farbwert: 39372 [Hintergrund]",
                rows(["204", "153", "0"], "RGB(204, 153, 0) = 39372 (Long)", "CC9900",
                     [204, 153, 0], 51, decimal=True, snapped=True)),
    "foreground": ("Farbwert: 39372 [Vordergrund]",
                   rows(["204", "153", "0"], "RGB(204, 153, 0) = 39372 (Long)", "CC9900",
                        [204, 153, 0], 51, decimal=True, snapped=True, sample="CC9900")),
}


def tree(scene, x_title):
    title, (client, marks) = SCENES[scene]
    window = Window()
    if x_title != title:
        fail("the X window is titled %r, not %r" % (x_title, title))
    if window.frame.name != title:
        fail("the window is named %r, not %r" % (window.frame.name, title))
    found = [(role_of(c), c.name, c.description, value_of(c)) for c in window.client]
    if found != client:
        fail("the client area reads\n  %s\nnot\n  %s" % ("\n  ".join(map(str, found)),
                                                       "\n  ".join(map(str, client))))
    for i, name in enumerate(CHANNELS):
        if targets(window.slider(i), pyatspi.RELATION_LABELLED_BY) != [("label", name)]:
            fail("slider %d is labelled by %s" % (i, targets(window.slider(i),
                                                           pyatspi.RELATION_LABELLED_BY)))
        if targets(window.channel_label(i), pyatspi.RELATION_LABEL_FOR) != [("slider", name)]:
            fail("label %r labels %s" % (name, targets(window.channel_label(i),
                                                      pyatspi.RELATION_LABEL_FOR)))
    found_marks = {entry.name: (entry.getRoleName(), checked(entry))
                   for entry in window.menu_entries()}
    wanted_marks = {name: (ENTRY_ROLES[name], mark) for name, mark in marks.items()}
    if found_marks != wanted_marks:
        fail("the menu reads %s, not %s" % (found_marks, wanted_marks))


class Events:
    def __init__(self):
        self.seen = []
        for event in EVENTS + [ANNOUNCEMENT]:
            pyatspi.Registry.registerEventListener(self.seen.append, event)

    def wait_for(self, what, match):
        if not pump_until(lambda: any(match(e) for e in self.seen)):
            fail("no %s; seen: %s" % (what, [(e.type, e.source.name) for e in self.seen]))


def press(name, *marks):
    window = Window()
    entry = window.menu_entry(name)
    swatch = window.swatch()
    colour = swatch.name
    events = Events()
    action = entry.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
    for mark in marks:
        marked, other = mark[0] == "+", mark[1:]
        events.wait_for("check mark %s on %r" % (mark[0], other),
                        lambda e: e.type == CHECK_CHANGE and e.source.name == other
                        and e.detail1 == marked)
        if checked(window.menu_entry(other)) != marked:
            fail("%r is %s after the press" % (other, "unchecked" if marked else "checked"))
    # A mark is announced after the refresh that set it, so by now every announcement of
    # that refresh has arrived too.
    index = swatch.getIndexInParent()
    if marks and swatch.name == colour and any(
            e.type == NAME_CHANGE and e.source.getIndexInParent() == index
            and e.source.getRoleName() == "label" for e in events.seen):
        fail("the swatch announced the name %r it already had" % colour)


def press_summary():
    window = Window()
    summary = window.summary()
    action = summary.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("the summary line offers %s" % names)
    action.doAction(names.index("Press"))
    print(summary.name)


def said(event):
    return (event.type in (DESCRIPTION_CHANGE, ANNOUNCEMENT) and isinstance(event.any_data, str)
            and event.any_data)


def paste_once(title):
    window = Window()
    entry = window.menu_entry("Einfügen")
    watched = {"window": window.frame, "swatch": window.swatch(), "summary": window.summary()}
    events = Events()
    action = entry.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))

    def names_of(accessible):
        index, role = accessible.getIndexInParent(), accessible.getRoleName()
        return [e.any_data if isinstance(e.any_data, str) else e.source.name
                for e in events.seen if e.type == NAME_CHANGE
                and e.source.getRoleName() == role and e.source.getIndexInParent() == index]

    # The result is spoken after every change the paste made has gone out.
    events.wait_for("word of the paste's result", lambda e: bool(said(e)))
    for what, accessible in watched.items():
        names = names_of(accessible)
        # Where the result is announced as such (Qt 6.8), the window's title change is not.
        wanted = (0, 1) if what == "window" else (1,)
        if len(names) not in wanted:
            fail("the %s announced %d names for one paste: %s" % (what, len(names), names))
    if window.frame.name != title:
        fail("after the paste the window is named %r, not %r" % (window.frame.name, title))


def single():
    application()
    found = [(app.name, app.childCount, app.toolkitName)
             for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == "tintar"]
    if len(found) != 1:
        fail("the program is on the bus %d times: %s" % (len(found), found))


def focused_summary():
    summary = Window().summary()
    if not pump_until(lambda: summary.getState().contains(pyatspi.STATE_FOCUSED)):
        fail("the summary line never took the focus: %s" % summary.getState().getStates())
    print(summary.name)


def move_red(value, swatch_name):
    window = Window()
    before = window.frame.name
    events = Events()
    value_text, swatch = window.value_text(0), window.swatch()
    window.slider(0).queryValue().currentValue = float(value)

    def named_by(accessible, text):
        index = accessible.getIndexInParent()
        return lambda e: (e.type == NAME_CHANGE and e.source.getIndexInParent() == index
                          and e.source.getRoleName() == "label" and e.source.name == text)

    events.wait_for("new name on the red value text", named_by(value_text, str(value)))
    events.wait_for("new name on the swatch", named_by(swatch, swatch_name))
    # The new title is spoken as the move's result (Qt 6.8 then passes on no change of
    # the window's name, so that it is not heard twice).
    events.wait_for("word of the move's result",
                    lambda e: bool(said(e)) and e.any_data.endswith(window.frame.name.split()[1]))
    if window.frame.name == before:
        fail("the window kept its name %r" % before)
    print(window.frame.name)


def listen(ready_file):
    """Asks for the events before the program starts: a program learns which events anyone
    wants when it joins the bus, and only later, at some point, of listeners added after."""
    Events()
    bus = Gio.DBusConnection.new_for_address_sync(
        a11y_address(),
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def registered():
        reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                              "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None,
                              Gio.DBusCallFlags.NONE, 5000, None)
        # The registry keeps them in D-Bus spelling: Object:PropertyChange:AccessibleName.
        listed = {folded(e) for _, e in reply.unpack()[0]}
        return all(folded(e) in listed for e in EVENTS)

    if not pump_until(registered):
        fail("the registry never listed the events asked for")
    with open(ready_file, "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()


def folded(event):
    return event.replace("-", "").replace(":", "").lower()


def a11y_address():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, None, Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def main(argv):
    command, args = argv[1], argv[2:]
    commands = {"listen": listen, "tree": tree, "press": press, "press-summary": press_summary,
                "paste-once": paste_once, "focused-summary": focused_summary, "single": single,
                "move-red": lambda value, swatch: move_red(int(value), swatch)}
    commands[command](*args)


if __name__ == "__main__":
    main(sys.argv)
