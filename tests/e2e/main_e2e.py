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
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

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

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)
    return cond


def data_file():
    def counted(text):
        raw = text.encode("cp1252")
        return struct.pack("<i", len(raw)) + raw

    data = struct.pack("<i", len(MODEL))
    for name, faecher in MODEL:
        data += counted(name) + struct.pack("<i", len(faecher))
        for fname, kuerzel, sem, jahr, interval in faecher:
            data += counted(fname) + counted(kuerzel) + struct.pack("<iii", sem, jahr, interval)
    return data


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def press(env, *keys):
    for k in keys:
        subprocess.run(["xdotool", "key", k], env=env, check=True)
        time.sleep(0.15)


def find_window(env, title, timeout=20.0):
    """Id of a visible window with exactly this title, or None after the timeout."""
    end = time.time() + timeout
    while time.time() < end:
        out = xdo(env, "search", "--onlyvisible", "--name", "^%s$" % title)
        if out:
            return out.split()[-1]
        time.sleep(0.2)
    return None


def window_gone(env, title, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if not xdo(env, "search", "--onlyvisible", "--name", "^%s$" % title):
            return True
        time.sleep(0.2)
    return False


def focus(env, window, timeout=10.0):
    """Gives the window the keyboard focus, as a window manager would (Xvfb has none)."""
    end = time.time() + timeout
    while time.time() < end:
        xdo(env, "windowfocus", window)
        if xdo(env, "getwindowfocus") == window:
            time.sleep(0.3)
            return True
        time.sleep(0.1)
    return False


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


def start_xvfb():
    """Starts Xvfb on a free display of its own; returns the process and the display name. It must
    not reset when its last client leaves, or the next start of the program may find no server. The
    numbers lie far above those that servers choosing the first free one (-displayfd) take."""
    for number in random.sample(range(200, 600), 40):
        if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        display = ":%d" % number
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=display)
        end = time.time() + 15
        while time.time() < end and xvfb.poll() is None:
            probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True)
            if probe.returncode == 0:
                return xvfb, display
            time.sleep(0.2)
        # Lost a race for this number, or the server hangs: try another one.
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait()
    sys.exit("Xvfb did not start")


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
    original = data_file()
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
    damaged = data_file()[:-7]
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
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: %s not installed (scripts/setup installs it)" % ", ".join(missing), flush=True)
        return 77

    program_src = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    xvfb, display = start_xvfb()
    try:
        with_data_file(program_src, xvfb, display, screenshot)
        without_data_file(program_src, xvfb, display)
        with_damaged_data_file(program_src, xvfb, display)
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()

    if failures:
        print("%d check(s) failed" % len(failures), flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
