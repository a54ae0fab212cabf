"""What the end-to-end tests share: checks, data files, Xvfb and key presses through xdotool.

Xvfb has no window manager, so the tests give each new window the keyboard focus themselves, as a
window manager would when the window comes up.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import time

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)
    return cond


def finish():
    """Exit code of the test: 1 when a check failed."""
    if failures:
        print("%d check(s) failed" % len(failures), flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0


def skip_without_x():
    """Exits with 77 (CTest: skipped) when Xvfb or xdotool is missing; scripts/setup installs them."""
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: %s not installed (scripts/setup installs it)" % ", ".join(missing), flush=True)
        sys.exit(77)


def options_bytes(model):
    """A data file for model, a list of (name, [(subject, kuerzel, semester, start year, interval)]);
    strings in Windows-1252 as the program stores them."""

    def counted(text):
        raw = text.encode("cp1252")
        return struct.pack("<i", len(raw)) + raw

    data = struct.pack("<i", len(model))
    for name, faecher in model:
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


def type_text(env, text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], env=env, check=True)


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
    """Gives the window the keyboard focus and waits until it has it, so that key presses reach it."""
    end = time.time() + timeout
    while time.time() < end:
        xdo(env, "windowfocus", window)
        if xdo(env, "getwindowfocus") == window:
            time.sleep(0.3)
            return True
        time.sleep(0.1)
    return False


def clipboard(env):
    """The X clipboard's text, or None when xclip is missing or nothing is there."""
    if shutil.which("xclip") is None:
        return None
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, capture_output=True, timeout=10)
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else None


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


def stop_xvfb(xvfb):
    xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()
