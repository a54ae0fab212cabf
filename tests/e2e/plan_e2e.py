#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the plan window: the real program under its own Xvfb, driven by real key presses.

Usage: plan_e2e.py PROGRAM [PICTURE_FOLDER]

"Planung..." (Shift+Tab from the start focus, then Space) opens the window "Planung" for today's
semester; Right twice and Enter open the output window with the list of the semester two ahead, whose
text (copied with Ctrl+A, Ctrl+C) names it and the one subject due then, and not the one due today.
Escape closes the plan window. From the chart, Tab goes past "Auflisten" and "Schließen" to "Drucken",
"Speichern unter..." and "Kalender...": Space on the second saves the board's document as the PDF
file typed into the save dialog, on the third the calendar as the .ics file typed there; both hold
the semesters shown, and the data file is not written. With a folder, the plan window is also saved there as planung.png and,
in the classic look (QT_STYLE_OVERRIDE=windows), as planung-classic.png. Exit code 77 (skipped) when
Xvfb, xdotool or xclip is missing, or ImageMagick's import when pictures are asked for.
"""
import datetime
import os
import sys

import subprocess

from e2e_support import Session, check, clipboard, find_window, finish, focus, options_bytes, press, screenshot, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, type_text, wait_for, window_gone
from main_e2e import MODEL


def semester(offset):
    """Today's semester moved on by offset semesters: (code 1 or 2, year)."""
    today = datetime.date.today()
    position = (1 if today.month >= 7 else 0) + offset
    return position % 2 + 1, today.year + position // 2


def header(code, year):
    return "Evalutions Liste SS %d" % year if code == 1 else "Evalutions Liste WS %d/%d" % (year, year + 1)


def plan_model():
    """The pictures' model, with one subject due only today and one due only two semesters ahead."""
    ahead, today = semester(2), semester(0)
    return MODEL + [("Prof. Dr. Vogt", [("Planungslehre", "PL", ahead[0], ahead[1], 0)]),
                    ("Prof. Dr. Kurz", [("Heutekunde", "HK", today[0], today[1], 0)])]


def open_plan_two_ahead(s, picture):
    """Starts the program's main window, presses "Planung..." (last in the tab order, so Shift+Tab from
    the start focus), moves two semesters to the right and saves the picture, if one is asked for.
    Returns (main window, plan window with the keyboard focus); None for a window that did not come up."""
    window = s.main_window()
    if window is None:
        return None, None
    s.tab_in_main("Neuer Professor", "Planung...")
    press(s.env, "space")
    plan = find_window(s.env, "Planung")
    if not check(plan is not None and focus(s.env, plan), '"Planung..." opens the window "Planung"'):
        return window, None
    press(s.env, "Right", "Right")
    if picture:
        check(screenshot(s.env, plan, picture), "screenshot saved to " + picture)
    return window, plan


def list_two_ahead(program_src, xvfb, display, picture):
    print("== Planung: Right, Right, Enter", flush=True)
    ahead = semester(2)
    with Session(program_src, xvfb, display, options_bytes(plan_model())) as s:
        window, plan = open_plan_two_ahead(s, picture)
        if plan is None:
            return
        press(s.env, "Return")
        out = find_window(s.env, "Ausgabe")
        if check(out is not None and focus(s.env, out), "Enter opens the output window"):
            # From OK past "Drucken" into the view, copy it all, and back to OK.
            press(s.env, "Tab", "Tab", "ctrl+a", "ctrl+c")
            text = clipboard(s.env) or ""
            check(header(*ahead) in text, "the list is that of the semester two ahead (%r)" % header(*ahead))
            check("Prof. Dr. Vogt in Planungslehre (PL)" in text, "the subject due then is listed")
            check("Heutekunde" not in text, "the subject due today is not")
            press(s.env, "shift+Tab", "shift+Tab", "Return")
            check(window_gone(s.env, "Ausgabe"), "OK closes the output window")
        focus(s.env, plan)
        press(s.env, "Escape")
        check(window_gone(s.env, "Planung"), "Escape closes the plan window")
        s.quit_with_beenden(window, focused="Planung...")


def save_through_dialog(s, title, path):
    """Types path into the save dialog titled title, which must have come up, and presses Enter; True
    once the file is there."""
    dialog = find_window(s.env, title)
    if not check(dialog is not None and focus(s.env, dialog), 'the save dialog "%s" opens' % title):
        return False
    press(s.env, "ctrl+a")
    type_text(s.env, path)
    press(s.env, "Return")
    return check(wait_for(lambda: os.path.exists(path), timeout=20) and window_gone(s.env, title),
                 "Enter saves %s and closes the dialog" % os.path.basename(path))


def documents_by_keys(program_src, xvfb, display):
    print("== Planung: Speichern unter... and Kalender... by keys", flush=True)
    ahead = semester(2)
    with Session(program_src, xvfb, display, options_bytes(plan_model())) as s:
        before = s.data()
        window, plan = open_plan_two_ahead(s, None)
        if plan is None:
            return
        pdf = os.path.join(s.rundir, "plan.pdf")
        # Chart, "Auflisten", "Schließen", "Drucken", "Speichern unter...".
        press(s.env, "Tab", "Tab", "Tab", "Tab", "space")
        if save_through_dialog(s, "Speichern unter", pdf):
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
            today = semester(0)
            first = ("SS %d" % today[1]) if today[0] == 1 else ("WS %d/%d" % (today[1], today[1] + 1))
            check("Evaluationsplan " + first + " bis " in text, "the PDF is the plan from today's semester")
            check("Prof. Dr. Vogt – Planungslehre (PL)" in text and "Prof. Dr. Kurz – Heutekunde (HK)" in text,
                  "the PDF lists the subjects due")
            check("Seite 1 von " in text, "the PDF's pages are numbered")
        focus(s.env, plan)
        ics = os.path.join(s.rundir, "plan.ics")
        # The focus stayed on "Speichern unter..."; "Kalender..." is next.
        press(s.env, "Tab", "space")
        if save_through_dialog(s, "Kalender speichern", ics):
            with open(ics, "rb") as f:
                calendar = f.read().decode("utf-8")
            code, year = ahead
            day = "%d%s" % (year, "0401" if code == 1 else "1001")
            check("DTSTART;VALUE=DATE:" + day in calendar and "Planungslehre (PL)" in calendar,
                  "the calendar has the subject due two semesters ahead on its first day")
            check(calendar.count("BEGIN:VEVENT") >= 2, "the calendar has an event per due evaluation")
        check(s.data() == before, "the data file is unchanged")
        focus(s.env, plan)
        press(s.env, "Escape")
        check(window_gone(s.env, "Planung"), "Escape still closes the plan window")
        s.quit_with_beenden(window, focused="Planung...")


def classic_picture(program_src, xvfb, display, picture):
    print("== Planung in the classic look", flush=True)
    with Session(program_src, xvfb, display, options_bytes(plan_model()),
                 extra_env={"QT_STYLE_OVERRIDE": "windows"}) as s:
        window, plan = open_plan_two_ahead(s, picture)
        if plan is None:
            return
        press(s.env, "Escape")
        check(window_gone(s.env, "Planung"), "Escape closes the plan window")
        s.quit_with_beenden(window, focused="Planung...")


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    if pictures:
        skip_without("import")
    xvfb, display = start_xvfb()
    try:
        list_two_ahead(program_src, xvfb, display, pictures and os.path.join(pictures, "planung.png"))
        documents_by_keys(program_src, xvfb, display)
        if pictures:
            classic_picture(program_src, xvfb, display, os.path.join(pictures, "planung-classic.png"))
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
