#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of a long import: the real program under its own Xvfb, driven by real key presses.

Usage: import_e2e.py PROGRAM [PICTURE_FOLDER]

"Importieren..." (Tab from the start focus, then Space) opens the file dialog; the path of a big plan
file typed there and Enter start the import. The window stays alive while the file is read: after half
a second the progress dialog "Importieren" shows, and Escape there cancels. Nothing is asked then, and
the data file keeps its bytes. Then a small file through the same dialog: Enter on the question takes
it, and the data file grows by its professor. With a folder, the progress dialog is saved there as
import-progress.png. Exit code 77 (skipped) when Xvfb or xdotool is missing, or ImageMagick's import
when a picture is asked for.
"""
import os
import shutil
import sys
import tempfile
import time

from e2e_support import Session, check, find_window, finish, focus, options_bytes, other_window, press, screenshot, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, type_text, wait_for, window_gone
from main_e2e import MODEL

HEADER = "Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall\r\n"


def write_big_plan(path, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(HEADER)
        piece = []
        for i in range(rows):
            piece.append("Prof. Dr. Neu %d;Seminar %d;S;SS;2020;2\r\n" % (i % 1000, i))
            if len(piece) == 100000:
                f.write("".join(piece))
                piece = []
        f.write("".join(piece))


def choose_file(s, window, path):
    """Presses "Importieren..." and types path into its file dialog, then Enter: the time of Enter and
    the dialog's window, or None when the dialog did not come."""
    focus(s.env, window)
    s.tab_in_main("Neuer Professor", "Importieren...")
    press(s.env, "space")
    dialog = find_window(s.env, "Importieren")
    if not check(dialog is not None and focus(s.env, dialog), '"Importieren..." opens its file dialog'):
        return None
    type_text(s.env, path)
    entered = time.time()
    press(s.env, "Return")
    return entered, dialog


def cancel_a_long_import(program_src, xvfb, display, folder, picture):
    print("== a long import, cancelled with Escape", flush=True)
    big = os.path.join(folder, "gross.csv")
    write_big_plan(big, 3000000)
    data = options_bytes(MODEL)
    with Session(program_src, xvfb, display, data) as s:
        window = s.main_window()
        chosen = choose_file(s, window, big) if window is not None else None
        if chosen is None:
            return
        progress = other_window(s.env, "Importieren", chosen[1])
        shown_after = time.time() - chosen[0]
        if not check(progress is not None, "a progress dialog shows while the file is read"):
            return
        check(shown_after >= 0.5, "it shows only after half a second (%.2f s)" % shown_after)
        if picture:
            time.sleep(0.3)
            check(screenshot(s.env, progress, picture), "screenshot saved to " + picture)
        focus(s.env, progress)
        press(s.env, "Escape")
        check(window_gone(s.env, "Importieren", timeout=10.0), "Escape closes it")
        # Were the import taken on, its question would come up now.
        check(other_window(s.env, "Importieren", chosen[1], timeout=3.0) is None, "nothing is asked after the cancel")
        check(s.data() == data, "the data file keeps its bytes")
        s.quit_with_beenden(window, focused="Importieren...")
        check(s.data() == data, "and keeps them when the program ends")


def take_a_small_import(program_src, xvfb, display, folder):
    print("== a small import, taken with Enter", flush=True)
    small = os.path.join(folder, "klein.csv")
    with open(small, "w", encoding="utf-8", newline="") as f:
        f.write(HEADER + "Dr. Neumann;Logik;LO;WS;2030;2\r\n")
    data = options_bytes(MODEL)
    with Session(program_src, xvfb, display, data) as s:
        window = s.main_window()
        chosen = choose_file(s, window, small) if window is not None else None
        if chosen is None:
            return
        question = other_window(s.env, "Importieren", chosen[1])
        if not check(question is not None, "the import asks before it changes anything"):
            return
        focus(s.env, question)
        press(s.env, "Return")
        check(window_gone(s.env, "Importieren", timeout=5.0), "Enter answers it")
        expected = options_bytes(MODEL + [("Dr. Neumann", [("Logik", "LO", 2, 2030, 2)])])
        check(wait_for(lambda: s.data() == expected), "the data file holds the new professor at its end")
        s.quit_with_beenden(window, focused="Importieren...")


def main():
    skip_without_x()
    program_src = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    if pictures:
        skip_without("import")
    folder = tempfile.mkdtemp(prefix="semtaro-e2e-import-")
    xvfb, display = start_xvfb()
    try:
        cancel_a_long_import(program_src, xvfb, display, folder,
                             os.path.join(pictures, "import-progress.png") if pictures else None)
        take_a_small_import(program_src, xvfb, display, folder)
    finally:
        stop_xvfb(xvfb)
        shutil.rmtree(folder, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
