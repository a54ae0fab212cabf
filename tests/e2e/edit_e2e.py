#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of professor and subject editing: the real program under its own Xvfb, driven by
the keyboard alone (xdotool), with the data file checked byte for byte after every step.

Usage: edit_e2e.py PROGRAM [PICTURE_DIR]

First run, from an empty folder: "Neuer Professor" closed with nothing entered writes no file; a
professor is added with two subjects, one with umlauts; one subject is then edited and the other
deleted; a second professor is added and the first deleted; that one is renamed in the list (F2),
Ctrl+Z takes the new name back, and an emptied name writes nothing. After each step options.dat must
equal the bytes this script computes from the model it expects.
Second run, from a file with a subject of semester code 5: "Professor bearbeiten" and "OK" store it
with code 2. With a second argument the pictures of both dialogs, showing realistic data, are saved
there as professor-dialog.png and subject-dialog.png, and one of the main window while a name is
edited in the list as rename-in-place.png. Exit code 77 (skipped) when Xvfb or xdotool is missing, or
ImageMagick's import when pictures are asked for.
"""
import datetime
import os
import sys
import time

from e2e_support import Session, check, find_window, finish, focus, options_bytes, press, \
    screenshot, skip_without, skip_without_x, start_xvfb, stop_xvfb, tabs, type_text, wait_for, window_gone

PROF_TITLE = "Professor bearbeiten"
FACH_TITLE = "Fach bearbeiten"
# Tab orders from the focus each dialog has when it is shown (the name field).
PROF_TAB_ORDER = ["name", "Neues Fach", "Fach bearbeiten", "Fach löschen", "OK", "table"]
FACH_TAB_ORDER = ["name", "Kürzel", "year", "interval", "OK", "semester"]


def dialog(s, title):
    """The dialog's window once it is up and has the keyboard focus, else None."""
    window = find_window(s.env, title, timeout=15.0)
    if not check(window is not None, 'the dialog "%s" appears' % title):
        return None
    focus(s.env, window)
    return window


def back_to(s, window, title):
    """Gives the keyboard focus back to window once the dialog titled title has gone."""
    check(window_gone(s.env, title), 'the dialog "%s" closes' % title)
    focus(s.env, window)


def replace_text(s, text):
    """Replaces the focused field's text by typing."""
    press(s.env, "ctrl+a", "BackSpace")
    if text:
        type_text(s.env, text)


def fill_fach(s, name, kuerzel, winter, year, interval):
    """Types a subject into the subject dialog, which has the focus in its name field, and presses
    Enter in the semester field, the last one of the tab order."""
    replace_text(s, name)
    press(s.env, "Tab")
    replace_text(s, kuerzel)
    press(s.env, "Tab")
    replace_text(s, str(year))
    press(s.env, "Tab")
    replace_text(s, str(interval))
    press(s.env, *tabs(FACH_TAB_ORDER, "interval", "semester"))
    press(s.env, "Down" if winter else "Up")
    press(s.env, "Return")


def answer_yes(s, owner):
    """Answers the deletion question that has just come up with Enter (Yes is its default)."""
    box = find_window(s.env, "Löschen", timeout=10.0)
    if not check(box is not None, 'the question "Löschen" comes up'):
        return
    focus(s.env, box)
    press(s.env, "Return")
    back_to(s, owner, "Löschen")


def expect(s, model, what):
    data = s.data()
    if not check(data == options_bytes(model), "options.dat holds exactly " + what):
        print("     expected %r\n     found    %r" % (options_bytes(model), data), flush=True)


def file_stamp(path):
    """The file's identity and modification time: a save puts a new file in its place."""
    info = os.stat(path)
    return info.st_ino, info.st_mtime_ns


def first_run(program_src, xvfb, display, pictures):
    print("== editing from an empty folder", flush=True)
    this_year = datetime.date.today().year
    with Session(program_src, xvfb, display) as s:
        main = s.main_window()
        if main is None:
            return

        # 0. "Neuer Professor" (the start focus) closed at once with Enter: nobody added, no file written.
        press(s.env, "space")
        if dialog(s, PROF_TITLE) is None:
            return
        press(s.env, "Return")
        back_to(s, main, PROF_TITLE)
        check(s.data() is None, "no data file after a new professor with nothing entered")

        # 1. "Neuer Professor" with two subjects.
        press(s.env, "space")
        prof = dialog(s, PROF_TITLE)
        if prof is None:
            return
        type_text(s.env, "Prof. Dr. Jürgen Weiß")
        press(s.env, *tabs(PROF_TAB_ORDER, "name", "Neues Fach"), "space")
        if dialog(s, FACH_TITLE) is None:
            return
        fill_fach(s, "Analysis", "AN", True, 2024, 3)
        back_to(s, prof, FACH_TITLE)
        # The focus stays on "Neues Fach"; the new subject keeps the interval 3, gets the current year.
        press(s.env, "space")
        if dialog(s, FACH_TITLE) is None:
            return
        type_text(s.env, "Prüfungsübungen zur Größe")
        press(s.env, "Tab")
        type_text(s.env, "PüG")
        press(s.env, "Return")
        back_to(s, prof, FACH_TITLE)
        press(s.env, *tabs(PROF_TAB_ORDER, "Neues Fach", "OK"), "Return")
        back_to(s, main, PROF_TITLE)
        weiss = ("Prof. Dr. Jürgen Weiß", [("Analysis", "AN", 2, 2024, 3), ("Prüfungsübungen zur Größe", "PüG", 1, this_year, 3)])
        expect(s, [weiss], "the new professor with both subjects")

        # 2. "Professor bearbeiten": the first subject edited, the second deleted with Escape.
        s.tab_in_main("Neuer Professor", "list")
        press(s.env, "Home")
        s.tab_in_main("list", "Professor bearbeiten")
        press(s.env, "space")
        if dialog(s, PROF_TITLE) is None:
            return
        press(s.env, *tabs(PROF_TAB_ORDER, "name", "table"), "Home")
        press(s.env, *tabs(PROF_TAB_ORDER, "table", "Fach bearbeiten"), "space")
        if dialog(s, FACH_TITLE) is None:
            return
        press(s.env, "End")
        type_text(s.env, " II")
        press(s.env, *tabs(FACH_TAB_ORDER, "name", "year"))
        replace_text(s, "2026")
        press(s.env, "Return")
        back_to(s, prof, FACH_TITLE)
        press(s.env, *tabs(PROF_TAB_ORDER, "Fach bearbeiten", "table"), "End", "Escape")
        answer_yes(s, prof)
        check(s.data() == options_bytes([weiss]), "the file is unchanged while the dialog is open")
        press(s.env, *tabs(PROF_TAB_ORDER, "table", "OK"), "Return")
        back_to(s, main, PROF_TITLE)
        weiss = ("Prof. Dr. Jürgen Weiß", [("Analysis II", "AN", 2, 2026, 3)])
        expect(s, [weiss], "the edited subject alone")

        # 3. A second professor, then the first one deleted.
        s.tab_in_main("Professor bearbeiten", "Neuer Professor")
        press(s.env, "space")
        if dialog(s, PROF_TITLE) is None:
            return
        type_text(s.env, "Dr. Anna Köhler")
        press(s.env, "Return")
        back_to(s, main, PROF_TITLE)
        oeztuerk = ("Dr. Anna Köhler", [])
        expect(s, [weiss, oeztuerk], "both professors in the order they were added")
        s.tab_in_main("Neuer Professor", "list")
        press(s.env, "Home", "Escape")
        answer_yes(s, main)
        expect(s, [oeztuerk], "the second professor alone")

        # 4. Her name edited in the list: F2, a new name, Enter; then Ctrl+Z; then the name emptied.
        press(s.env, "Home", "F2", "ctrl+a")
        type_text(s.env, "Dr. Anna Köhler-Ost")
        if pictures:
            check(screenshot(s.env, main, os.path.join(pictures, "rename-in-place.png")),
                  "picture of a name edited in the list saved")
        press(s.env, "Return")
        renamed = ("Dr. Anna Köhler-Ost", [])
        wait_for(lambda: s.data() == options_bytes([renamed]), 5.0)
        expect(s, [renamed], "the name edited in the list")
        press(s.env, "ctrl+z")
        wait_for(lambda: s.data() == options_bytes([oeztuerk]), 5.0)
        expect(s, [oeztuerk], "the old name again after Ctrl+Z")
        written = file_stamp(s.data_path)
        press(s.env, "F2", "ctrl+a", "BackSpace", "Return")
        time.sleep(1.0)
        expect(s, [oeztuerk], "the old name after the name was emptied in the list")
        check(file_stamp(s.data_path) == written, "an emptied name writes no file")
        s.quit_with_beenden(main, focused="list")
        expect(s, [oeztuerk], "the same after the end")


def second_run(program_src, xvfb, display, pictures):
    print("== a stored semester code 5", flush=True)
    model = [("Prof. Dr. Schäfer", [("Theoretische Informatik", "TI", 1, 2018, 2), ("Ethik", "ET", 5, 2020, 2),
                                    ("Datenbanken", "DB", 2, 2021, 3), ("Compilerbau", "", 1, 2022, 4)]),
             ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)])]
    with Session(program_src, xvfb, display, options_bytes(model)) as s:
        main = s.main_window()
        if main is None:
            return
        s.tab_in_main("Neuer Professor", "list")
        press(s.env, "Home")
        s.tab_in_main("list", "Professor bearbeiten")
        press(s.env, "space")
        prof = dialog(s, PROF_TITLE)
        if prof is None:
            return
        if pictures:
            # The third subject selected, and the subject dialog opened on it.
            press(s.env, *tabs(PROF_TAB_ORDER, "name", "table"), "Home", "Down", "Down")
            press(s.env, *tabs(PROF_TAB_ORDER, "table", "name"))
            check(screenshot(s.env, prof, os.path.join(pictures, "professor-dialog.png")),
                  "picture of the professor dialog saved")
            press(s.env, *tabs(PROF_TAB_ORDER, "name", "Fach bearbeiten"), "space")
            fach = dialog(s, FACH_TITLE)
            if fach is None:
                return
            check(screenshot(s.env, fach, os.path.join(pictures, "subject-dialog.png")),
                  "picture of the subject dialog saved")
            press(s.env, "Return")
            back_to(s, prof, FACH_TITLE)
            press(s.env, *tabs(PROF_TAB_ORDER, "Fach bearbeiten", "OK"))
        press(s.env, "Return")
        back_to(s, main, PROF_TITLE)
        model[0][1][1] = ("Ethik", "ET", 2, 2020, 2)
        expect(s, model, "the subject with semester code 2, everything else unchanged")
        s.quit_with_beenden(main, focused="Professor bearbeiten")


def main():
    skip_without_x()
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    if pictures:
        skip_without("import")
    xvfb, display = start_xvfb()
    try:
        first_run(sys.argv[1], xvfb, display, pictures)
        second_run(sys.argv[1], xvfb, display, pictures)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
