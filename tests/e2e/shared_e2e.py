#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of a data file that two windows share: real programs under one Xvfb, real keys.

Usage: shared_e2e.py PROGRAM [PICTURE]

`--datei PFAD` opens the window on that file, which the status bar names, and a deletion is saved
there and nowhere else. A second start on the same file asks „… Nur ansehen?“; Enter opens a window
that only looks: its "Exportieren..." shows the plan as the first window saved it, also after the
first window deleted a professor while it looked. When the first window ends, the second one asks
„Die Datei ist jetzt frei. Bearbeiten?“, and after Enter it edits: Escape deletes there. PICTURE,
when given, receives a screenshot of the look-only window. Exit code 77 (skipped) when Xvfb, xdotool
or xclip is missing: scripts/setup --test installs them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import MAIN_TITLE, Session, check, clipboard, finish, focus, options_bytes, press, screenshot, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, tabs, type_text, xdo, find_window, window_gone

MODEL = [
    ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)]),
    ("Prof. Dr. Schäfer", [("Datenbanken", "DB", 2, 2021, 3)]),
    ("Dr. Albrecht", [("Statistik", "ST", 1, 2020, 4)]),
]

# The look-only window's tab order from the list, which has the focus: the disabled commands are left out.
LOOK_TAB_ORDER = ["list", "Semester auflisten", "year", "Beenden", "Über das Programm...", "semester",
                  "Exportieren...", "Planung..."]


def window_of(env, pid, title, timeout=30.0):
    """Id of a visible window of process pid with exactly this title, or None after the timeout."""
    end = time.time() + timeout
    while time.time() < end:
        out = xdo(env, "search", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % title)
        if out:
            return out.split()[-1]
        time.sleep(0.2)
    return None


def answer_yes(env, owner):
    """Answers the deletion question with Enter (Yes is its default)."""
    box = find_window(env, "Löschen", timeout=10.0)
    if not check(box is not None, 'the question "Löschen" comes up'):
        return
    focus(env, box)
    press(env, "Return")
    check(window_gone(env, "Löschen"), "the question closes")
    focus(env, owner)


def exported(env, window, start, path):
    """Exports the plan of window through "Exportieren...", tabbing there from control start of the
    look-only tab order; the CSV text written, or None."""
    focus(env, window)
    press(env, *tabs(LOOK_TAB_ORDER, start, "Exportieren..."), "space")
    dialog = find_window(env, "Exportieren", timeout=15.0)
    if not check(dialog is not None, '"Exportieren..." opens the file dialog'):
        return None
    focus(env, dialog)
    press(env, "ctrl+a")
    type_text(env, path)
    press(env, "Return")
    # The first Enter may only take the completer's proposal of the typed path.
    if not window_gone(env, "Exportieren", timeout=2.0):
        press(env, "Return")
    check(window_gone(env, "Exportieren"), "the file dialog closes")
    end = time.time() + 10
    while time.time() < end and not os.path.exists(path):
        time.sleep(0.2)
    if not check(os.path.exists(path), "the export is written"):
        return None
    with open(path, "rb") as f:
        text = f.read().decode("utf-8-sig")
    os.remove(path)
    focus(env, window)
    return text


def names_in(csv):
    return sorted({line.split(";")[0] for line in csv.splitlines()[1:] if line})


def run(program_src, xvfb, display, picture):
    shared = os.path.realpath(tempfile.mkdtemp(prefix="semtaro-e2e-shared-"))
    data = os.path.join(shared, "plan.dat")
    with open(data, "wb") as f:
        f.write(options_bytes(MODEL))
    try:
        print("== --datei opens the window on that file", flush=True)
        with Session(program_src, xvfb, display, None, args=["--datei", data]) as s:
            first = s.main_window()
            if first is None:
                return
            s.tab_in_main("Neuer Professor", "list")
            press(s.env, "Home", "Escape")
            answer_yes(s.env, first)
            check(open(data, "rb").read() == options_bytes(MODEL[1:]), "the deletion is saved in the chosen file")
            check(not os.path.exists(s.data_path), "no options.dat beside the program")

            print("== a second start looks", flush=True)
            second = subprocess.Popen([s.program, "--datei", data], cwd=s.rundir, env=s.env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                box = window_of(s.env, second.pid, "Semtaro")
                if not check(box is not None, 'the second start asks in a box "Semtaro"'):
                    return
                focus(s.env, box)
                press(s.env, "ctrl+c")
                text = clipboard(s.env) or ""
                print("box text: %r" % text, flush=True)
                check("Semtaro läuft bereits mit der Datei „%s“" % data in text, "the box names the file")
                check("Nur ansehen?" in text, "the box asks „Nur ansehen?“")
                press(s.env, "Return")
                looking = window_of(s.env, second.pid, MAIN_TITLE)
                if not check(looking is not None, "Enter opens the look-only window"):
                    return
                check(focus(s.env, looking), "the look-only window takes the focus")
                time.sleep(1.0)
                if picture:
                    check(screenshot(s.env, looking, picture), "picture saved to " + picture)
                csv = exported(s.env, looking, "list", os.path.join(shared, "gesehen.csv"))
                check(csv is not None and names_in(csv) == ["Dr. Albrecht", "Prof. Dr. Schäfer"],
                      "the look-only window shows the plan as saved: %r" % (csv and names_in(csv)))

                print("== the look-only window follows a deletion in the first", flush=True)
                focus(s.env, first)
                press(s.env, "Home", "Escape")
                answer_yes(s.env, first)
                check(open(data, "rb").read() == options_bytes(MODEL[2:]), "the first window saves the deletion")
                time.sleep(5.0)
                csv = exported(s.env, looking, "Exportieren...", os.path.join(shared, "gefolgt.csv"))
                check(csv is not None and names_in(csv) == ["Dr. Albrecht"],
                      "within 5 seconds the look-only window shows it: %r" % (csv and names_in(csv)))
                focus(s.env, looking)
                press(s.env, *tabs(LOOK_TAB_ORDER, "Exportieren...", "list"), "Escape")
                time.sleep(0.5)
                check(second.poll() is None and find_window(s.env, "Löschen", timeout=1.0) is None,
                      "Escape neither deletes nor ends in the look-only window")
                check(open(data, "rb").read() == options_bytes(MODEL[2:]), "the look-only window writes nothing")

                print("== the first window ends: the second one takes over", flush=True)
                s.quit_with_beenden(first, focused="list")
                offer = window_of(s.env, second.pid, "Bearbeiten", timeout=10.0)
                if not check(offer is not None, 'the look-only window offers „Bearbeiten“'):
                    return
                focus(s.env, offer)
                press(s.env, "ctrl+c")
                check((clipboard(s.env) or "").find("Die Datei ist jetzt frei. Bearbeiten?") >= 0,
                      "„Die Datei ist jetzt frei. Bearbeiten?“")
                press(s.env, "Return")
                check(window_gone(s.env, "Bearbeiten"), "Enter takes over")
                focus(s.env, looking)
                press(s.env, "Home", "Escape")
                answer_yes(s.env, looking)
                check(open(data, "rb").read() == options_bytes([]), "the window that took over deletes and saves")
                check(os.path.exists(data + ".lock"), "it holds the lock")
                press(s.env, *tabs(["list", "Semester auflisten", "year", "Beenden"], "list", "Beenden"), "space")
                try:
                    code = second.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    code = None
                check(code == 0, '"Beenden" ends the second program with exit code 0 (got %r)' % code)
                check(not os.path.exists(data + ".lock"), "the lock goes with it")
            finally:
                if second.poll() is None:
                    second.kill()
                    second.wait()
                print("--- second copy's output\n" + second.stdout.read().decode("utf-8", "replace"), flush=True)
    finally:
        shutil.rmtree(shared, ignore_errors=True)


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    picture = sys.argv[2] if len(sys.argv) > 2 else None
    xvfb, display = start_xvfb()
    try:
        run(program_src, xvfb, display, picture)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
