#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of start-up and the main window: the real program under its own Xvfb, driven by
real key presses (xdotool).

Usage: main_e2e.py PROGRAM [SCREENSHOT.png [ARGUMENT...]]

The program is copied into an empty temporary directory beside a prepared options.dat and started
from another directory, so it must find its data beside the executable. The test checks the window
title, that Escape asks the deletion question in a real message box (answered with Escape, i.e.
Cancel), that Tab from the start focus reaches "Beenden" and Space on it ends the program with exit
code 0, and that the data file is byte for byte what it was. Two more starts: without a data file
(no file is made), and with a damaged one (the error box titled "Semtaro" comes first, the main
window opens after it). With a second argument the test also saves a picture of the main window
(second professor selected, by keys) there. With arguments after it ("--sprache en"), only the picture is
taken, of the program started with them; the runs above need its German texts. Exit code 77 (skipped) when Xvfb or xdotool is missing,
or ImageMagick's import when a picture is asked for: scripts/setup installs them.
"""
import os
import sys

from e2e_support import MAIN_TITLE, Session, check, find_window, finish, focus, on_screen, options_bytes, press, \
    screenshot, skip_without, skip_without_x, start_xvfb, stop_xvfb, wait_for, window_gone, xdo

MODEL = [
    ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2), ("Lineare Algebra", "LA", 1, 2020, 4)]),
    ("Prof. Dr. Schäfer", [("Theoretische Informatik", "TI", 1, 2018, 2), ("Datenbanken", "DB", 2, 2021, 3),
                           ("Compilerbau", "CB", 1, 2022, 4)]),
    ("Prof. Dr. Özdemir", [("Numerische Mathematik", "NUM", 2, 2017, 2), ("Stochastik", "ST", 1, 2019, 2)]),
    ("Dr. Weißenberger", []),
    ("Prof. Dr. Hoffmann", [("Rechnernetze", "RN", 2, 2020, 2), ("Betriebssysteme", "BS", 1, 2021, 2),
                            ("IT-Sicherheit", "ITS", 2, 2022, 4)]),
    ("Prof. Dr. Lehmann", [("Softwaretechnik", "SWT", 1, 2016, 3)]),
]


def take_screenshot(s, window, path):
    """Selects the second professor with the keyboard and saves the window's picture; the focus goes
    back to "Neuer Professor" afterwards."""
    s.tab_in_main("Neuer Professor", "list")
    press(s.env, "Home", "Down")
    s.tab_in_main("list", "Neuer Professor")
    check(screenshot(s.env, window, path), "screenshot saved to " + path)


def with_data_file(program_src, xvfb, display, picture):
    print("== start with a data file", flush=True)
    before = options_bytes(MODEL)
    with Session(program_src, xvfb, display, before) as s:
        window = s.main_window()
        if window is None:
            return
        check(xdo(s.env, "getwindowname", window) == MAIN_TITLE, "window title is exactly \"%s\"" % MAIN_TITLE)
        check(on_screen(s.env, window), "the main window lies on the screen")

        # Escape presses "Professor löschen": its question comes up; Escape there answers Cancel.
        press(s.env, "Escape")
        question = find_window(s.env, "Löschen", timeout=10.0)
        if check(question is not None, 'Escape asks the deletion question ("Löschen")'):
            focus(s.env, question)
            press(s.env, "Escape")
            check(window_gone(s.env, "Löschen"), "Escape in the question answers it")
        check(s.proc.poll() is None, "program still runs after the question")
        check(find_window(s.env, MAIN_TITLE, timeout=2.0) is not None, "main window still open after the question")
        focus(s.env, window)
        if picture:
            take_screenshot(s, window, picture)

        s.quit_with_beenden(window)
        check(s.data() == before, "options.dat is byte-identical afterwards")
        check(s.files() == ["options.dat", "semtaro"], "no other file beside the program")
        check(all(n.startswith(".") for n in os.listdir(s.rundir)), "nothing written to the working directory")


def picture_with_arguments(program_src, xvfb, display, picture, args):
    print("== picture of the main window started with %s" % " ".join(args), flush=True)
    with Session(program_src, xvfb, display, options_bytes(MODEL), args=args) as s:
        window = s.main_window()
        if window is None:
            return
        # The tab order is the same in every language; only the names in MAIN_TAB_ORDER are German.
        take_screenshot(s, window, picture)


def without_data_file(program_src, xvfb, display):
    print("== start without a data file", flush=True)
    with Session(program_src, xvfb, display) as s:
        window = s.main_window()
        if window is None:
            return
        check(find_window(s.env, "Semtaro", timeout=1.0) is None, "no error box")
        s.quit_with_beenden(window)
        check(s.files() == ["semtaro"], "no data file is made")


def with_damaged_data_file(program_src, xvfb, display):
    print("== start with a damaged data file", flush=True)
    damaged = options_bytes(MODEL)[:-7]
    with Session(program_src, xvfb, display, damaged) as s:
        box = find_window(s.env, "Semtaro", timeout=60.0)
        if not check(box is not None, 'the load error shows in a box titled "Semtaro"'):
            return
        check(find_window(s.env, MAIN_TITLE, timeout=0.5) is None, "the main window opens only after the box")
        s.close_box(box)
        window = s.main_window()
        if window is None:
            return
        s.quit_with_beenden(window)
        check(s.data() == damaged, "the damaged options.dat is left as it was")
        check(len(s.files()) == 3, "a copy of the damaged file lies beside it: %s" % s.files())


def wait_data(s, expected, timeout=10.0):
    """Whether options.dat holds expected within timeout seconds."""
    return wait_for(lambda: s.data() == expected, timeout)


def undo_and_redo_a_deletion(program_src, xvfb, display):
    print("== delete a professor, Ctrl+Z, Ctrl+Y", flush=True)
    before = options_bytes(MODEL)
    after = options_bytes(MODEL[:1] + MODEL[2:])
    with Session(program_src, xvfb, display, before) as s:
        window = s.main_window()
        if window is None:
            return
        # The second professor, by keys; Escape asks, and Enter answers Yes.
        s.tab_in_main("Neuer Professor", "list")
        press(s.env, "Home", "Down", "Escape")
        question = find_window(s.env, "Löschen", timeout=10.0)
        if not check(question is not None, "Escape asks the deletion question"):
            return
        focus(s.env, question)
        press(s.env, "Return")
        check(window_gone(s.env, "Löschen"), "Enter answers the question")
        check(wait_data(s, after), "the professor is gone from options.dat")
        focus(s.env, window)
        press(s.env, "ctrl+z")
        check(wait_data(s, before), "Ctrl+Z: options.dat is back byte for byte")
        press(s.env, "ctrl+y")
        check(wait_data(s, after), "Ctrl+Y: the professor is gone again")
        s.quit_with_beenden(window, focused="list")
        check(s.data() == after, "options.dat holds the last state at the end")


def main():
    skip_without_x()

    program_src = sys.argv[1]
    picture = sys.argv[2] if len(sys.argv) > 2 else None
    args = sys.argv[3:]
    if picture:
        skip_without("import")
    xvfb, display = start_xvfb()
    try:
        if args:
            picture_with_arguments(program_src, xvfb, display, picture, args)
            return finish()
        with_data_file(program_src, xvfb, display, picture)
        without_data_file(program_src, xvfb, display)
        with_damaged_data_file(program_src, xvfb, display)
        undo_and_redo_a_deletion(program_src, xvfb, display)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
