#!/usr/bin/env python3
"""End-to-end test of start-up and the main window: the real program under its own Xvfb, driven by
real key presses (xdotool).

Usage: main_e2e.py PROGRAM [SCREENSHOT.png]

The program is copied into an empty temporary directory beside a prepared options.dat and started
from another directory, so it must find its data beside the executable. The test checks the window
title, that Escape asks the deletion question in a real message box (answered with Escape, i.e.
Cancel), that Tab from the start focus reaches "Beenden" and Space on it ends the program with exit
code 0, and that the data file is byte for byte what it was. Two more starts: without a data file
(no file is made), and with a damaged one (the error box titled "Semtaro" comes first, the main
window opens after it). With a second argument the test also saves a picture of the main window
(second professor selected) there. Exit code 77 (skipped) when Xvfb or
xdotool is missing: scripts/setup installs them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import check, find_window, finish, focus, options_bytes, press, skip_without_x, start_xvfb, \
    stop_xvfb, window_gone, xdo

TITLE = "Brenwick Semtaro 1.0"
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

def take_screenshot(env, window, path):
    """Selects the second professor with a click and saves the window's picture; the focus goes
    back to "Neuer Professor" afterwards."""
    geometry = dict(line.split("=", 1) for line in xdo(env, "getwindowgeometry", "--shell", window).splitlines())
    x, y = int(geometry["X"]), int(geometry["Y"])
    subprocess.run(["xdotool", "mousemove", str(x + 120), str(y + 135), "click", "1"], env=env, check=True)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True)
    press(env, "shift+Tab", "shift+Tab", "shift+Tab")
    time.sleep(0.5)
    check(subprocess.run(["import", "-window", window, path], env=env).returncode == 0,
          "screenshot saved to " + path)


class Session:
    """One run of the program from a fresh directory with an optional data file."""

    def __init__(self, program_src, xvfb, display, data):
        self.xvfb = xvfb
        self.bindir = tempfile.mkdtemp(prefix="semtaro-e2e-bin-")
        self.rundir = tempfile.mkdtemp(prefix="semtaro-e2e-cwd-")
        self.program = os.path.join(self.bindir, "semtaro")
        shutil.copy2(program_src, self.program)
        self.data_path = os.path.join(self.bindir, "options.dat")
        if data is not None:
            with open(self.data_path, "wb") as f:
                f.write(data)
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": self.rundir})
        self.proc = subprocess.Popen([self.program], cwd=self.rundir, env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)

    def main_window(self, timeout=60.0):
        window = find_window(self.env, TITLE, timeout)
        if not check(window is not None, 'window "%s" appears' % TITLE):
            print("X server %s; program %s; windows with a name: %s" % (
                "alive" if self.xvfb.poll() is None else "ended",
                "running" if self.proc.poll() is None else "ended with %r" % self.proc.returncode,
                [xdo(self.env, "getwindowname", w) for w in xdo(self.env, "search", "--name", ".").split()]),
                flush=True)
        return window

    def quit_with_beenden(self, window):
        """From the start focus "Neuer Professor": Professor bearbeiten, Professor löschen, list,
        Semester auflisten, Jahr, Beenden; Space presses it."""
        focus(self.env, window)
        press(self.env, *["Tab"] * 6)
        press(self.env, "space")
        try:
            code = self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, '"Beenden" ends the program with exit code 0 (got %r)' % code)
        check(window_gone(self.env, TITLE, timeout=2.0), "main window is gone")

    def data(self):
        if not os.path.exists(self.data_path):
            return None
        with open(self.data_path, "rb") as f:
            return f.read()

    def files(self):
        return sorted(os.listdir(self.bindir))

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        output = self.proc.stdout.read().decode("utf-8", "replace")
        if output.strip():
            print("--- program output\n" + output, flush=True)
        shutil.rmtree(self.bindir, ignore_errors=True)
        shutil.rmtree(self.rundir, ignore_errors=True)


def with_data_file(program_src, xvfb, display, screenshot):
    print("== start with a data file", flush=True)
    original = options_bytes(MODEL)
    s = Session(program_src, xvfb, display, original)
    try:
        window = s.main_window()
        if window is None:
            return
        check(xdo(s.env, "getwindowname", window) == TITLE, "window title is exactly \"%s\"" % TITLE)
        check(focus(s.env, window), "main window takes the keyboard focus")

        # Escape presses "Professor löschen": its question comes up; Escape there answers Cancel.
        press(s.env, "Escape")
        question = find_window(s.env, "Löschen", timeout=10.0)
        if check(question is not None, 'Escape asks the deletion question ("Löschen")'):
            focus(s.env, question)
            press(s.env, "Escape")
            check(window_gone(s.env, "Löschen"), "Escape in the question answers it")
        check(s.proc.poll() is None, "program still runs after the question")
        check(find_window(s.env, TITLE, timeout=2.0) is not None, "main window still open after the question")
        focus(s.env, window)
        if screenshot:
            take_screenshot(s.env, window, screenshot)

        s.quit_with_beenden(window)
        check(s.data() == original, "options.dat is byte-identical afterwards")
        check(s.files() == ["options.dat", "semtaro"], "no other file beside the program")
        check(all(n.startswith(".") for n in os.listdir(s.rundir)), "nothing written to the working directory")
    finally:
        s.close()


def without_data_file(program_src, xvfb, display):
    print("== start without a data file", flush=True)
    s = Session(program_src, xvfb, display, None)
    try:
        window = s.main_window()
        if window is None:
            return
        check(find_window(s.env, "Semtaro", timeout=1.0) is None, "no error box")
        s.quit_with_beenden(window)
        check(s.files() == ["semtaro"], "no data file is made")
    finally:
        s.close()


def with_damaged_data_file(program_src, xvfb, display):
    print("== start with a damaged data file", flush=True)
    damaged = options_bytes(MODEL)[:-7]
    s = Session(program_src, xvfb, display, damaged)
    try:
        box = find_window(s.env, "Semtaro", timeout=60.0)
        if not check(box is not None, 'the load error shows in a box titled "Semtaro"'):
            return
        check(find_window(s.env, TITLE, timeout=0.5) is None, "the main window opens only after the box")
        focus(s.env, box)
        press(s.env, "Return")
        check(window_gone(s.env, "Semtaro"), "Enter closes the box")
        window = s.main_window()
        if window is None:
            return
        s.quit_with_beenden(window)
        check(s.data() == damaged, "the damaged options.dat is left as it was")
        check(len(s.files()) == 3, "a copy of the damaged file lies beside it: %s" % s.files())
    finally:
        s.close()


def main():
    skip_without_x()

    program_src = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    xvfb, display = start_xvfb()
    try:
        with_data_file(program_src, xvfb, display, screenshot)
        without_data_file(program_src, xvfb, display)
        with_damaged_data_file(program_src, xvfb, display)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
