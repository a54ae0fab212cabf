#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of "Semester auflisten" and "Drucken": the real program under Xvfb, driven by
real key presses (xdotool), printing into a private CUPS server started here.

Usage: print_e2e.py PROGRAM PRIVATE_CUPS_SCRIPT [SCREENSHOT.png]

The program is copied into a temporary directory beside a prepared options.dat (it reads the file
from its own directory). A screenshot of the output window is written when a path is given.
"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_support import Session, check, clipboard, cups_jobs, find_window, finish, focus, on_screen, \
    options_bytes, press, screenshot, skip_without, skip_without_cups, skip_without_x, start_xvfb, stop_xvfb, \
    type_text, wait_jobs, window_gone

PROGRAM, CUPS_SCRIPT = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None

HEADER = "Evalutions Liste WS 2011/2012"
# Professors and subjects: (name, kuerzel, semester code, start year, interval).
MODEL = [
    ("Prof. Dr. Anna Ahrens", [("Analysis", "AN", 2, 2008, 3),  # WS 2008, SS 2010, WS 2011: due
                               ("Lineare Algebra", "", 1, 2008, 2)]),  # summer semesters only
    ("Prof. Dr. Bernd Bauer", [("Chemie", "CH", 2, 2012, 2),  # starts after the selection
                               ("Physik", "PH", 2, 2011, 1)]),  # starts in the selection: due
    ("Prof. Dr. Jörg Müller", [("Informatik", "", 1, 2010, 1)]),  # every semester from SS 2010
    ("Prof. Dr. Ohne Fach", []),
]
# The entries due in WS 2011, in list order.
ENTRIES = [
    "Prof. Dr. Anna Ahrens in Analysis (AN)",
    "Prof. Dr. Bernd Bauer in Physik (PH)",
    "Prof. Dr. Jörg Müller in Informatik",
]

def pdf_lines(path):
    out = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True, text=True).stdout
    return [line.strip() for line in out.replace("\f", "\n").split("\n") if line.strip()]


def pdf_title(path):
    out = subprocess.run(["pdfinfo", "-enc", "UTF-8", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Title:"):
            return line[len("Title:"):].strip()
    return None


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def select_ws_2011_and_list(s):
    """From the start focus ("Neuer Professor"): year, semester, then "Semester auflisten"."""
    s.tab_in_main("Neuer Professor", "year")
    press(s.env, "ctrl+a")
    type_text(s.env, "2011")
    s.tab_in_main("year", "semester")
    press(s.env, "End")  # "WS", the last item
    s.tab_in_main("semester", "Semester auflisten")
    press(s.env, "space")


def check_job(doc, expected, what):
    check(pdf_title(doc) == "Evalutions-Liste", "%s: the document is titled Evalutions-Liste" % what)
    lines = pdf_lines(doc)
    check(lines == expected, "%s prints the header and the due entries in order: %r" % (what, lines[:8]))


@contextlib.contextmanager
def listed(display, xvfb, cups_dir, model, what):
    """Starts the program on a data file for model, printing to the server in cups_dir, lists WS 2011
    and gives the output window the focus. Yields (session, output window), the window None when it
    did not come up. Afterwards OK closes the output window and "Beenden" ends the program."""
    with Session(PROGRAM, xvfb, display, options_bytes(model), os.path.join(cups_dir, "cups.sock")) as s:
        main_win = s.main_window()
        if main_win is None:
            yield s, None
            return
        select_ws_2011_and_list(s)
        out_win = find_window(s.env, "Ausgabe")
        if check(out_win is not None and focus(s.env, out_win),
                 "\"Semester auflisten\" opens the output window \"Ausgabe\" with the focus (%s)" % what):
            check(on_screen(s.env, out_win), "the output window lies on the screen (%s)" % what)
        else:
            out_win = None
        yield s, out_win
        if out_win is not None:
            # From "Drucken" back to OK, which Enter presses.
            focus(s.env, out_win)
            press(s.env, "shift+Tab", "Return")
            check(window_gone(s.env, "Ausgabe"), "OK closes the output window (%s)" % what)
        s.quit_with_beenden(main_win, "Semester auflisten")


def run_with_printer(display, xvfb, cups_dir):
    """List WS 2011, print twice, type a line into the view and print again."""
    with listed(display, xvfb, cups_dir, MODEL, "printer") as (s, out_win):
        if out_win is None:
            return
        if SCREENSHOT:
            check(screenshot(s.env, out_win, SCREENSHOT), "screenshot saved to " + SCREENSHOT)
        press(s.env, "Tab", "space")  # from OK to "Drucken"
        wait_jobs(CUPS_SCRIPT, cups_dir, 1)
        press(s.env, "space")  # "Drucken" again, it keeps the focus
        jobs = wait_jobs(CUPS_SCRIPT, cups_dir, 2)
        check(len(jobs) == 2, "two presses on \"Drucken\" give two jobs (%d)" % len(jobs))
        for number, (_, name, doc) in enumerate(jobs, 1):
            check(name == "Evalutions-Liste", "job %d is named Evalutions-Liste (%r)" % (number, name))
            check_job(doc, [HEADER] + ENTRIES, "job %d" % number)

        # Typed into the view behind the last entry, where a line of its own begins. Tab types no
        # tab there but goes round "Speichern unter...", OK and "Drucken" back to the view, where the
        # typing goes on; Shift+Tab goes back to "Drucken".
        press(s.env, "Tab", "ctrl+End")
        type_text(s.env, "Nachtrag")
        press(s.env, "Tab", "Tab", "Tab", "Tab")
        type_text(s.env, " Kiel")
        press(s.env, "shift+Tab", "space")
        jobs = wait_jobs(CUPS_SCRIPT, cups_dir, 3)
        if check(len(jobs) == 3, "\"Drucken\" after typing gives a third job (%d)" % len(jobs)):
            check_job(jobs[2][2], [HEADER] + ENTRIES + ["Nachtrag Kiel"], "the job after typing")
        check(find_window(s.env, "Ausgabe", timeout=2) is not None, "the output window stays open after printing")


def run_long_list(display, xvfb, cups_dir):
    """150 due subjects: one job of several pages holding every entry once, in order."""
    before = len(cups_jobs(CUPS_SCRIPT, cups_dir))
    model = [("Prof. Nr. %03d" % p, [("Fach %03d" % (p * 10 + f), "F", 2, 2011, 1) for f in range(10)])
             for p in range(15)]
    entries = ["Prof. Nr. %03d in Fach %03d (F)" % (p, p * 10 + f) for p in range(15) for f in range(10)]
    with listed(display, xvfb, cups_dir, model, "150 subjects") as (s, out_win):
        if out_win is None:
            return
        press(s.env, "Tab", "space")
        jobs = wait_jobs(CUPS_SCRIPT, cups_dir, before + 1)[before:]
        if check(len(jobs) == 1, "150 entries print as one job (%d)" % len(jobs)):
            check(pdf_pages(jobs[0][2]) > 1, "the job has several pages (%d)" % pdf_pages(jobs[0][2]))
            check_job(jobs[0][2], [HEADER] + entries, "the long job")


def run_without_printer(display, xvfb, nocups_dir):
    """No default printer: the error box with its text, nothing printed, the program goes on."""
    with listed(display, xvfb, nocups_dir, MODEL, "no printer") as (s, out_win):
        if out_win is None:
            return
        press(s.env, "Tab", "space")
        box = find_window(s.env, "Semtaro")
        check(box is not None, "\"Drucken\" without a default printer shows the error box \"Semtaro\"")
        if box is not None:
            focus(s.env, box)
            press(s.env, "ctrl+c")  # a message box copies its text
            text = clipboard(s.env)
            check(text is not None and "Zur Zeit ist kein Standard-Drucker gewählt." in text,
                  "the box reads \"Zur Zeit ist kein Standard-Drucker gewählt.\" (%r)" % text)
        press(s.env, "Return")
        check(window_gone(s.env, "Semtaro"), "the error box closes on Enter")
        check(find_window(s.env, "Ausgabe", timeout=3) is not None, "the output window stays open after the error")
        check(s.proc.poll() is None, "the program goes on after the error")
        check(len(cups_jobs(CUPS_SCRIPT, nocups_dir)) == 0, "nothing is printed without a default printer")


def main():
    skip_without_x()
    skip_without("xclip", "pdftotext", "pdfinfo")
    skip_without_cups(CUPS_SCRIPT)
    if SCREENSHOT:
        skip_without("import")
    base = tempfile.mkdtemp(prefix="semtaro-print-e2e-")
    xvfb, display = start_xvfb()
    cups_dir = os.path.join(base, "cups")
    nocups_dir = os.path.join(base, "nocups")
    try:
        owner = ["--owner", str(os.getpid())]  # the servers end with this script, also on a crash
        subprocess.run([CUPS_SCRIPT, "start", cups_dir, *owner], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([CUPS_SCRIPT, "start", nocups_dir, "--no-printer", *owner], check=True,
                       stdout=subprocess.DEVNULL)
        run_with_printer(display, xvfb, cups_dir)
        run_long_list(display, xvfb, cups_dir)
        run_without_printer(display, xvfb, nocups_dir)
    finally:
        subprocess.run([CUPS_SCRIPT, "stop", cups_dir])
        subprocess.run([CUPS_SCRIPT, "stop", nocups_dir])
        stop_xvfb(xvfb)
        shutil.rmtree(base, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
