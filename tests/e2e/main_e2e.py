#!/usr/bin/env python3
"""End-to-end test of start-up and the main window: the real program under its own Xvfb, driven by
real key presses (xdotool).

Usage: main_e2e.py PROGRAM [SCREENSHOT.png]

The program is copied into an empty temporary directory beside a prepared options.dat and started
from another directory, so it must find its data beside the executable. The test checks the window
title, that Escape asks the deletion question in a real message box (answered with Escape, i.e.
Cancel), that Tab from the start focus reaches "Beenden" and Space on it ends the program with exit
code 0, and that the data file is byte for byte what it was. With a second argument it also
saves a picture of the main window (second professor selected) there. Exit code 77 (skipped) when Xvfb or
xdotool is missing: scripts/setup installs them.
"""
import os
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
    """Starts Xvfb on a display it picks itself; returns the process and the display name."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        xvfb.kill()
        xvfb.wait()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def main():
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: %s not installed (scripts/setup installs it)" % ", ".join(missing), flush=True)
        return 77

    program_src = sys.argv[1]
    bindir = tempfile.mkdtemp(prefix="semtaro-e2e-bin-")
    rundir = tempfile.mkdtemp(prefix="semtaro-e2e-cwd-")
    xvfb = proc = None
    try:
        program = os.path.join(bindir, "semtaro")
        shutil.copy2(program_src, program)
        data_path = os.path.join(bindir, "options.dat")
        original = data_file()
        with open(data_path, "wb") as f:
            f.write(original)

        xvfb, display = start_xvfb()
        env = dict(os.environ)
        env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": rundir})
        proc = subprocess.Popen([program], cwd=rundir, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

        window = find_window(env, TITLE)
        if not check(window is not None, 'window "%s" appears' % TITLE):
            return 1
        check(xdo(env, "getwindowname", window) == TITLE, "window title is exactly \"%s\"" % TITLE)
        check(focus(env, window), "main window takes the keyboard focus")

        # Escape presses "Professor löschen": its question comes up; Escape there answers Cancel.
        press(env, "Escape")
        question = find_window(env, "Löschen", timeout=10.0)
        if check(question is not None, 'Escape asks the deletion question ("Löschen")'):
            focus(env, question)
            press(env, "Escape")
            check(window_gone(env, "Löschen"), "Escape in the question answers it")
        check(proc.poll() is None, "program still runs after the question")
        check(find_window(env, TITLE, timeout=2.0) is not None, "main window still open after the question")
        focus(env, window)

        if len(sys.argv) > 2:
            take_screenshot(env, window, sys.argv[2])

        # From "Neuer Professor": Professor bearbeiten, Professor löschen, list, Semester auflisten,
        # Jahr, Beenden.
        press(env, *["Tab"] * 6)
        press(env, "space")
        try:
            code = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, '"Beenden" ends the program with exit code 0 (got %r)' % code)
        check(window_gone(env, TITLE, timeout=2.0), "main window is gone")
        with open(data_path, "rb") as f:
            check(f.read() == original, "options.dat is byte-identical afterwards")
        check(sorted(os.listdir(bindir)) == ["options.dat", "semtaro"], "no other file beside the program")
        check(os.listdir(rundir) == [] or all(n.startswith(".") for n in os.listdir(rundir)),
              "nothing written to the working directory")
    finally:
        if proc is not None:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            output = proc.stdout.read().decode("utf-8", "replace")
            if output.strip():
                print("--- program output\n" + output, flush=True)
        if xvfb is not None:
            xvfb.terminate()
            try:
                xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                xvfb.kill()
                xvfb.wait()
        shutil.rmtree(bindir, ignore_errors=True)
        shutil.rmtree(rundir, ignore_errors=True)

    if failures:
        print("%d check(s) failed" % len(failures), flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
