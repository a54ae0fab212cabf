#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of what a screen reader sees: the real program under its own Xvfb and its own
D-Bus session with the accessibility bus (at-spi-bus-launcher), read through AT-SPI (pyatspi).

Usage: a11y_e2e.py PROGRAM [QUESTION.png FILEDIALOG.png]

Every focusable object of the main window, the question box "Löschen" and the plan window "Planung"
has a role and a non-empty name; the question box's buttons read "Ja", "Nein", "Abbrechen"; Tab
through the main window reaches its controls in its tab order, name by name; each bar of the plan
chart reads "WS 2026/2027: 3 Evaluationen". With two more arguments the test saves pictures of the
question box and of the file dialog of "Exportieren...", both German. Exit code 77 (skipped) when
Xvfb, xdotool, dbus-run-session, at-spi-bus-launcher or pyatspi is missing.
"""
import os
import shutil
import subprocess
import sys
import time

AT_SPI_BUS = "/usr/libexec/at-spi-bus-launcher"

try:
    import pyatspi
except ImportError:
    # pyatspi is Debian's package for Debian's Python; another Python on the PATH lacks it.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") \
            and not os.environ.get("SEMTARO_A11Y_REEXEC"):
        os.environ["SEMTARO_A11Y_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("SKIPPED: pyatspi not installed (Debian: python3-pyatspi; scripts/setup --test installs it)")
    sys.exit(77)

from e2e_support import MAIN_TAB_ORDER, Session, check, find_window, finish, focus, options_bytes, press, \
    screenshot, skip, skip_without, skip_without_x, start_xvfb, stop_xvfb, window_gone

# Names the tab order's placeholders stand for: the fields are named by their labels.
SPOKEN = {"list": "Professoren und ihre Fächer", "year": "Jahr", "semester": "Semester"}
MODEL = [("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2026, 2)]),
         ("Prof. Dr. Schäfer", [("Datenbanken", "DB", 2, 2026, 2), ("Compilerbau", "CB", 2, 2026, 4)])]


def application(timeout=20.0):
    """The program's accessible application on the bus, or None."""
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Semtaro":
                return app
        time.sleep(0.3)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def frame(app, title, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title:
                return window
        time.sleep(0.2)
    return None


def check_named(window, title):
    """Every focusable, showing object of window has a role and a name."""
    seen = 0
    for node in walk(window):
        states = node.getState()
        if not (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)):
            continue
        seen += 1
        role = node.getRole()
        check(role not in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID) and node.name.strip() != "",
              '%s: focusable %s is named ("%s")' % (title, node.getRoleName(), node.name))
    check(seen > 0, "%s: has focusable objects" % title)


def labelled_by(node):
    """The name of the label that labels node. Qt names a combo box by its value, as readers expect, and
    gives its label through this relation (the label's buddy)."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name
    return None


def focused(app):
    """The object with the keyboard focus. A list's cell keeps its focused state after the list lost the
    focus, so a focused control that is not a cell goes first."""
    nodes = [n for n in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)
             and n.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)]
    controls = [n for n in nodes if n.getRole() not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM)]
    node = (controls or nodes or [None])[0]
    # A combo box hands the focus to the chosen item of its list; the reader names the box.
    if node is not None and node.getRole() == pyatspi.ROLE_LIST_ITEM:
        box = node.parent.parent if node.parent is not None else None
        if box is not None and box.getRole() == pyatspi.ROLE_COMBO_BOX:
            return box
    return node


def opened(s, app, title, what):
    """The X window titled title and its accessible window, once checked that both are there and that the
    latter's focusable objects are named; None for either that is missing."""
    window = find_window(s.env, title, timeout=10.0)
    if not check(window is not None, what):
        return None, None
    accessible = frame(app, title)
    if check(accessible is not None, 'the window "%s" is on the accessibility bus' % title):
        check_named(accessible, title)
    return window, accessible


def run(program_src, xvfb, display, pictures):
    env_extra = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
    with Session(program_src, xvfb, display, options_bytes(MODEL), extra_env=env_extra) as s:
        window = s.main_window()
        if window is None:
            return
        app = application()
        if not check(app is not None, "the program is on the accessibility bus"):
            return
        main = frame(app, "Brenwick Semtaro 1.0")
        if not check(main is not None, "its main window is there"):
            return
        check_named(main, "main window")

        # Tab visits the tab order, each control by its name.
        start = focused(app)
        check(start is not None and start.name == "Neuer Professor",
              'the focus starts on "Neuer Professor" (%s)' % (start.name if start else None))
        for expected in MAIN_TAB_ORDER[1:] + MAIN_TAB_ORDER[:1]:
            press(s.env, "Tab")
            time.sleep(0.2)
            now = focused(app)
            want = SPOKEN.get(expected, expected)
            check(now is not None and want in (now.name, labelled_by(now)),
                  "Tab reaches %s (%s %s)" % (want, now.name if now else None, now.getRoleName() if now else ""))

        # The deletion question: its buttons in German, each named.
        s.tab_in_main("Neuer Professor", "list")
        press(s.env, "Home")
        s.tab_in_main("list", "Neuer Professor")
        press(s.env, "Escape")
        question, box = opened(s, app, "Löschen", "Escape asks the deletion question")
        if question is not None:
            if box is not None:
                buttons = sorted(n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
                check(buttons == ["Abbrechen", "Ja", "Nein"], "its buttons read Ja, Nein, Abbrechen (%s)" % buttons)
                default = [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                           and n.getState().contains(pyatspi.STATE_IS_DEFAULT)]
                check(default == ["Ja"], "Ja is the default button (%s)" % default)
            if pictures:
                check(screenshot(s.env, question, pictures[0]), "picture saved to " + pictures[0])
            focus(s.env, question)
            press(s.env, "Escape")
            check(window_gone(s.env, "Löschen"), "Escape answers the question")

        # The plan window: the chart's bars speak their semester and count.
        focus(s.env, window)
        s.tab_in_main("Neuer Professor", "semester")
        press(s.env, "End")  # WS
        s.tab_in_main("semester", "year")
        press(s.env, "ctrl+a")
        subprocess.run(["xdotool", "type", "2026"], env=s.env, check=True)
        s.tab_in_main("year", "Planung...")
        press(s.env, "space")
        plan_window, plan = opened(s, app, "Planung", '"Planung..." opens the plan window')
        if plan_window is not None:
            if plan is not None:
                bars = [n.name for n in walk(plan) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
                check(bars[:2] == ["WS 2026/2027: 3 Evaluationen", "SS 2027: 0 Evaluationen"],
                      "the chart's bars read out semester and count (%s)" % bars[:3])
            focus(s.env, plan_window)
            press(s.env, "Escape")
            check(window_gone(s.env, "Planung"), "Escape closes the plan window")

        if pictures:
            # Closing the plan window gave the focus back to "Planung...".
            focus(s.env, window)
            s.tab_in_main("Planung...", "Exportieren...")
            press(s.env, "space")
            dialog = find_window(s.env, "Exportieren", timeout=10.0)
            if check(dialog is not None, '"Exportieren..." opens the file dialog'):
                time.sleep(1.0)
                check(screenshot(s.env, dialog, pictures[1]), "picture saved to " + pictures[1])
                focus(s.env, dialog)
                press(s.env, "Escape")
                check(window_gone(s.env, "Exportieren"), "Escape closes the file dialog")


def main():
    program = sys.argv[1]
    pictures = sys.argv[2:4]
    skip_without_x()
    skip_without("dbus-run-session")
    if pictures:
        skip_without("import")
    if not os.path.exists(AT_SPI_BUS):
        skip("at-spi-bus-launcher not installed (Debian: at-spi2-core)")
    if not os.environ.get("SEMTARO_A11Y_SESSION"):
        # A session bus of our own, and on it the accessibility bus, which ends with it.
        env = dict(os.environ, SEMTARO_A11Y_SESSION="1")
        sys.exit(subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode)
    bus = subprocess.Popen([AT_SPI_BUS, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                    "org.freedesktop.DBus.StartServiceByName", "string:org.a11y.Bus", "uint32:0"],
                   capture_output=True)
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    try:
        run(program, xvfb, display, pictures)
    finally:
        stop_xvfb(xvfb)
        bus.terminate()
        bus.wait()
    sys.exit(finish())


if __name__ == "__main__":
    main()
