#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of a data file that two windows share: real programs under one Xvfb, real keys.

Usage: shared_e2e.py PROGRAM [PICTURE]

`--datei PFAD` opens the window on that file, and a deletion is saved there and nowhere else. A
second start on the same file asks „… Nur ansehen?“, naming the holder's machine; Enter opens a
window that only looks: its "Exportieren..." shows the plan as the first window saved it, also after
the first window deleted a professor while it looked, and Escape does nothing there. When the first
window ends, the second one asks „Die Datei ist jetzt frei. Bearbeiten?“, and after Enter it edits:
Escape deletes there. The story runs twice: on this machine, then on two machines ("hostA", "hostB")
that reach the file over sshfs (tests/support/shared_drive.py; left out, saying so, where no shared
drive can be made). PICTURE, when given, receives a screenshot of the look-only window (and
PICTURE-machines.png of the second story's). Exit code 77 (skipped) when Xvfb, xdotool or xclip is
missing: scripts/setup --test installs them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import MAIN_TAB_ORDER, MAIN_TITLE, check, clipboard, find_window, finish, focus, options_bytes, \
    press, screenshot, skip_without, skip_without_x, start_xvfb, stop_xvfb, tabs, type_text, wait_for, window_gone

MODEL = [
    ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)]),
    ("Prof. Dr. Schäfer", [("Datenbanken", "DB", 2, 2021, 3)]),
    ("Dr. Albrecht", [("Statistik", "ST", 1, 2020, 4)]),
]

# The look-only window's tab order from the list, which has the focus: the disabled commands are left out.
LOOK_TAB_ORDER = ["list", "Semester auflisten", "year", "Beenden", "Über das Programm...", "semester",
                  "Exportieren...", "Planung...", "Frühere Stände..."]


def box_text(env, box, title):
    """The text of the message box box titled title, copied with Ctrl+C as the box copies it (its title
    first). Until the box has the keyboard, Ctrl+C reaches the window under it, whose list copies too."""
    end = time.time() + 10
    text = ""
    while not text.startswith(title + "\n\n") and time.time() < end:
        focus(env, box)
        press(env, "ctrl+c")
        text = clipboard(env) or ""
    return text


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
    if not check(wait_for(lambda: os.path.exists(path)), "the export is written"):
        return None
    with open(path, "rb") as f:
        text = f.read().decode("utf-8-sig")
    os.remove(path)
    focus(env, window)
    return text


def names_in(csv):
    return sorted({line.split(";")[0] for line in csv.splitlines()[1:] if line})


class Copy:
    """One running copy of the program, started by start(argv) (a subprocess.Popen), on the data file
    data as its machine names it."""

    def __init__(self, start, program, data, env, cwd):
        self.proc = start([program, "--datei", data], cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
        self.env = env

    def window(self, title, timeout=30.0):
        return find_window(self.env, title, timeout, pid=self.proc.pid)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        return self.proc.stdout.read().decode("utf-8", "replace")


def quit_with_beenden(copy, window, focused):
    focus(copy.env, window)
    press(copy.env, *tabs(MAIN_TAB_ORDER, focused, "Beenden"), "space")
    try:
        code = copy.proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    return check(code == 0, '"Beenden" ends the program with exit code 0 (got %r)' % code)


def two_windows(env, program, start_a, start_b, data_a, data_b, server_data, holder, scratch, picture):
    """The whole story on one data file, server_data as this test reads it, which copy A reaches as
    data_a and copy B as data_b; holder is how B's question names A's machine."""

    def saved(expected=None):
        """The file's bytes; with expected, once they are those (the save follows the closing of the
        question, over the network), or after 10 seconds."""

        def data():
            with open(server_data, "rb") as f:
                return f.read()

        if expected is not None:
            wait_for(lambda: data() == expected)
        return data()

    a = Copy(start_a, program, data_a, env, scratch)
    b = None
    try:
        first = a.window(MAIN_TITLE, timeout=60.0)
        if not check(first is not None and focus(env, first), "the first window comes up on the chosen file"):
            return
        press(env, *tabs(MAIN_TAB_ORDER, "Neuer Professor", "list"))
        press(env, "Home", "Escape")
        answer_yes(env, first)
        check(saved(options_bytes(MODEL[1:])) == options_bytes(MODEL[1:]), "the deletion is saved in the chosen file")

        print("-- a second start looks", flush=True)
        b = Copy(start_b, program, data_b, env, scratch)
        box = b.window("Semtaro")
        if not check(box is not None, 'the second start asks in a box "Semtaro"'):
            return
        text = box_text(env, box, "Semtaro")
        print("box text: %r" % text, flush=True)
        check("\n\nSemtaro läuft bereits mit der Datei „%s“" % data_b in text, "the box names the file")
        check(holder in text, "the box names the holder's machine " + holder)
        check(text.rstrip().endswith("Nur ansehen?"), "the box asks „Nur ansehen?“")
        check("Beenden Sie zuerst" not in text, "the question offers to look, not to end the other copy first")
        press(env, "Return")
        looking = b.window(MAIN_TITLE)
        if not check(looking is not None and focus(env, looking), "Enter opens the look-only window"):
            return
        time.sleep(1.0)
        if picture:
            check(screenshot(env, looking, picture), "picture saved to " + picture)
        csv = exported(env, looking, "list", os.path.join(scratch, "gesehen.csv"))
        check(csv is not None and names_in(csv) == ["Dr. Albrecht", "Prof. Dr. Schäfer"],
              "the look-only window shows the plan as saved: %r" % (csv and names_in(csv)))

        print("-- the look-only window follows a deletion in the first", flush=True)
        focus(env, first)
        press(env, "Home", "Escape")
        answer_yes(env, first)
        check(saved(options_bytes(MODEL[2:])) == options_bytes(MODEL[2:]), "the first window saves the deletion")
        time.sleep(5.0)
        csv = exported(env, looking, "Exportieren...", os.path.join(scratch, "gefolgt.csv"))
        check(csv is not None and names_in(csv) == ["Dr. Albrecht"],
              "within 5 seconds the look-only window shows it: %r" % (csv and names_in(csv)))
        focus(env, looking)
        press(env, *tabs(LOOK_TAB_ORDER, "Exportieren...", "list"), "Escape")
        time.sleep(0.5)
        check(b.proc.poll() is None and find_window(env, "Löschen", timeout=1.0) is None,
              "Escape neither deletes nor ends in the look-only window")
        check(saved() == options_bytes(MODEL[2:]), "the look-only window writes nothing")

        print("-- the first window ends: the second one takes over", flush=True)
        quit_with_beenden(a, first, "list")
        offer = b.window("Bearbeiten", timeout=15.0)
        if not check(offer is not None, 'the look-only window offers „Bearbeiten“'):
            return
        text = box_text(env, offer, "Bearbeiten")
        check(text.rstrip().endswith("\n\nDie Datei ist jetzt frei. Bearbeiten?"), "the box asks: %r" % text)
        press(env, "Return")
        check(window_gone(env, "Bearbeiten"), "Enter takes over")
        focus(env, looking)
        press(env, "Home", "Escape")
        answer_yes(env, looking)
        check(saved(options_bytes([])) == options_bytes([]), "the window that took over deletes and saves")
        check(os.path.exists(server_data + ".lock"), "it holds the lock")
        quit_with_beenden(b, looking, "list")
        check(not os.path.exists(server_data + ".lock"), "the lock goes with it")
    finally:
        for name, copy in (("first", a), ("second", b)):
            if copy is not None:
                print("--- %s copy's output\n%s" % (name, copy.end()), flush=True)


def program_copy(program_src, folder):
    """The program copied into folder of its own, so that no data file beside it takes part."""
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, "semtaro")
    shutil.copy2(program_src, program)
    return program


def base_env(display, home):
    env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST", "CUPS_SERVER")}
    env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": home})
    return env


def on_this_machine(program_src, display, picture):
    print("== two windows on this machine", flush=True)
    root = os.path.realpath(tempfile.mkdtemp(prefix="semtaro-e2e-shared-"))
    try:
        program = program_copy(program_src, os.path.join(root, "bin"))
        os.makedirs(os.path.join(root, "geteilt"))
        data = os.path.join(root, "geteilt", "plan.dat")
        with open(data, "wb") as f:
            f.write(options_bytes(MODEL))
        env = base_env(display, root)
        two_windows(env, program, subprocess.Popen, subprocess.Popen, data, data, data, "auf diesem Rechner", root,
                    picture)
        check(not os.path.exists(os.path.join(root, "bin", "options.dat")), "no options.dat beside the program")
    finally:
        shutil.rmtree(root, ignore_errors=True)


def on_two_machines(program_src, display, picture):
    print("== two machines over sshfs", flush=True)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import shared_drive
    try:
        drive = shared_drive.SharedDrive().__enter__()
    except SystemExit:
        print("(two machines skipped: no shared drive here)", flush=True)
        return
    root = os.path.realpath(tempfile.mkdtemp(prefix="semtaro-e2e-machines-"))
    try:
        program = program_copy(program_src, os.path.join(root, "bin"))
        with open(drive.server_path("plan.dat"), "wb") as f:
            f.write(options_bytes(MODEL))
        env = base_env(display, root)
        two_windows(env, program, lambda argv, **kw: drive.start_on("hostA", argv, **kw),
                    lambda argv, **kw: drive.start_on("hostB", argv, **kw), drive.path("a", "plan.dat"),
                    drive.path("b", "plan.dat"), drive.server_path("plan.dat"), "auf dem Rechner „hostA“", root,
                    picture)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        drive.close()


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    picture = sys.argv[2] if len(sys.argv) > 2 else None
    xvfb, display = start_xvfb()
    try:
        on_this_machine(program_src, display, picture)
        on_two_machines(program_src, display, picture and picture.replace(".png", "-machines.png"))
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
