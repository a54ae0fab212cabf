#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the window of earlier versions: the real program under its own Xvfb, driven by
real key presses.

Usage: versions_e2e.py PROGRAM [PICTURE_FOLDER]

A plan file is imported through "Importieren..." (its file dialog and its question, by keys): the data
file changes, and the plan before the import is kept as a version. "Frühere Stände..." opens the window
"Frühere Stände" with that version selected, the newest; Tab, Tab and Space press "Wiederherstellen", and
Enter answers its question "Ja". The data file then holds the bytes it held before the import, to the
byte; Ctrl+Z in the main window brings the imported plan back, as a step of its own. With a folder, the
window is saved there as versionen.png. Exit code 77 (skipped) when Xvfb or xdotool is missing, or
ImageMagick's import when a picture is asked for.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import Session, check, find_window, finish, focus, options_bytes, other_window, press, screenshot, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, type_text, wait_for, window_gone
from main_e2e import MODEL

# Two rows of a plan file: a subject of Prof. Dr. Müller's with a new interval, and a new professor.
PLAN_CSV = ("\ufeffProfessor;Fach;Kürzel;Start Semester;Startjahr;Intervall\r\n"
            "Prof. Dr. Müller;Analysis I;AN1;WS;2019;4\r\n"
            "Prof. Dr. Neumann;Kunstgeschichte;KG;SS;2027;2\r\n")


# The professors of MODEL as plan file rows, for the earlier imports of the picture.
MODEL_ROWS = ["%s;%s;%s;%s;%d;%d\r\n" % (name, fach, kuerzel, "SS" if sem == 1 else "WS", jahr, interval)
              if fach else "%s;;;;;\r\n" % name
              for name, faecher in MODEL for fach, kuerzel, sem, jahr, interval in (faecher or [("",) * 5])]


def versions(s):
    folder = s.data_path + ".versionen"
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def import_plan(s, window, csv_path):
    """"Importieren..." from the start focus: the file named in its dialog, then "Übernehmen" by Enter."""
    s.tab_in_main("Neuer Professor", "Importieren...")
    press(s.env, "space")
    dialog = find_window(s.env, "Importieren")
    if not check(dialog is not None and focus(s.env, dialog), '"Importieren..." opens its file dialog'):
        return False
    type_text(s.env, csv_path)
    press(s.env, "Return")
    # The question has the dialog's title.
    question = other_window(s.env, "Importieren", dialog)
    if not check(question is not None, "the import asks before it changes the plan"):
        return False
    focus(s.env, question)
    press(s.env, "Return")
    check(window_gone(s.env, "Importieren"), '"Übernehmen" by Enter closes the question')
    focus(s.env, window)
    return True


def earlier_imports(program_src, folder):
    """For the picture: a data file on which the command line imported two plan files, each keeping a
    version. Returns its bytes and its versions' folder."""
    data = os.path.join(folder, "options.dat")
    with open(data, "wb") as f:
        f.write(options_bytes(MODEL[:3]))
    for number, rows in enumerate([MODEL_ROWS[3:5], MODEL_ROWS[5:]]):
        csv_path = os.path.join(folder, "earlier%d.csv" % number)
        with open(csv_path, "w", encoding="utf-8", newline="") as f:
            f.write(PLAN_CSV.splitlines(True)[0] + "".join(rows))
        done = subprocess.run([program_src, "--datei", data, "import", csv_path], capture_output=True, text=True)
        check(done.returncode == 0, "the command line imports %s (%s)" % (csv_path, done.stdout + done.stderr))
        time.sleep(1.1)
    with open(data, "rb") as f:
        return f.read(), data + ".versionen"


def restore_before_import(program_src, xvfb, display, picture):
    print("== import, then the version before it restored", flush=True)
    folder = tempfile.mkdtemp(prefix="semtaro-e2e-plan-")
    before, kept = earlier_imports(program_src, folder) if picture else (options_bytes(MODEL), None)
    csv_path = os.path.join(folder, "plan.csv")
    with open(csv_path, "w", encoding="utf-8", newline="") as f:
        f.write(PLAN_CSV)
    with Session(program_src, xvfb, display, before) as s:
        if kept:
            shutil.copytree(kept, s.data_path + ".versionen")
        kept_before = len(versions(s))
        window = s.main_window()
        if window is None or not import_plan(s, window, csv_path):
            return
        if not check(wait_for(lambda: s.data() != before), "the import changes the data file"):
            return
        imported = s.data()
        added = [name for name in versions(s) if name not in (os.listdir(kept) if kept else [])]
        check(len(versions(s)) == kept_before + 1 and len(added) == 1 and "_import_" in added[0],
              "the plan before it is kept as a version (%s)" % versions(s))

        # The focus is back on "Importieren..." once its question has gone.
        s.tab_in_main("Importieren...", "Frühere Stände...")
        press(s.env, "space")
        earlier = find_window(s.env, "Frühere Stände")
        if not check(earlier is not None and focus(s.env, earlier), '"Frühere Stände..." opens its window'):
            return
        if picture:
            check(screenshot(s.env, earlier, picture), "picture saved to " + picture)
        # The list has the focus, on the newest version: the plan before the import.
        press(s.env, "Tab", "Tab", "space")
        question = find_window(s.env, "Wiederherstellen")
        if not check(question is not None, '"Wiederherstellen" asks first'):
            return
        check(s.data() == imported, "nothing is changed while it asks")
        focus(s.env, question)
        press(s.env, "Return")
        check(window_gone(s.env, "Wiederherstellen"), '"Ja" by Enter closes the question')
        check(window_gone(s.env, "Frühere Stände"), "the window closes with the restore")
        check(wait_for(lambda: s.data() == before), "the data file holds the bytes from before the import again")
        now = versions(s)
        check(len(now) == kept_before + 2 and any("_wiederherstellung_" in name for name in now),
              "the imported plan is kept as a version of the restore (%s)" % now)

        focus(s.env, window)
        press(s.env, "ctrl+z")
        check(wait_for(lambda: s.data() == imported), "Ctrl+Z brings the imported plan back")
        s.quit_with_beenden(window, focused="Frühere Stände...")
    shutil.rmtree(folder, ignore_errors=True)


def main():
    skip_without_x()
    program_src = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    if pictures:
        skip_without("import")
    xvfb, display = start_xvfb()
    try:
        restore_before_import(program_src, xvfb, display, pictures and os.path.join(pictures, "versionen.png"))
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
