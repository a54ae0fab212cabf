# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests share: checks, data files, Xvfb, key presses through xdotool, one way to
start the program (Session) and the jobs of a private CUPS server.

Xvfb has no window manager, so the tests give each new window the keyboard focus themselves, as a
window manager would when the window comes up. Controls are reached with the keyboard, by the
window's tab order, never by clicking at a place on the screen.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests

MAIN_TITLE = "Brenwick Semtaro 1.0"
# The main window's tab order, from its start focus "Neuer Professor" on; Tab after the last one
# comes back to the first.
MAIN_TAB_ORDER = ["Neuer Professor", "Professor bearbeiten", "Professor löschen", "list", "Semester auflisten",
                  "year", "Beenden", "Über das Programm...", "semester", "Importieren...", "Exportieren...",
                  "Planung...", "Frühere Stände..."]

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


def skip(reason):
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIPPED)


def skip_without(*tools):
    """Exits as skipped when one of the tools is not installed; scripts/setup installs them all."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        skip("%s not installed (scripts/setup installs it)" % ", ".join(missing))


def skip_without_x():
    skip_without("Xvfb", "xdotool")


def skip_without_cups(cups_script):
    """Exits as skipped when the private CUPS server cannot run here (cupsd or lpadmin missing)."""
    probe = subprocess.run([cups_script, "check"], capture_output=True, text=True)
    if probe.returncode == SKIPPED:
        skip(probe.stderr.strip())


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


def tabs(order, start, target):
    """The Tab presses (or Shift+Tab, when that way is shorter) that take the focus from start to
    target in a window whose tab order is order."""
    forward = (order.index(target) - order.index(start)) % len(order)
    if forward <= len(order) - forward:
        return ["Tab"] * forward
    return ["shift+Tab"] * (len(order) - forward)


def find_window(env, title, timeout=20.0, pid=None):
    """Id of a visible window with exactly this title, of process pid when given, or None after the
    timeout."""
    # --all: without it, xdotool takes a window that meets any one of the conditions.
    of_process = ["--all", "--pid", str(pid)] if pid is not None else []
    end = time.time() + timeout
    while time.time() < end:
        out = xdo(env, "search", *of_process, "--onlyvisible", "--name", "^%s$" % title)
        if out:
            return out.split()[-1]
        time.sleep(0.2)
    return None


def other_window(env, title, old, timeout=10.0):
    """A visible window titled title other than the window old (a dialog whose next window, or the
    question after it, bears the same title), or None after the timeout."""
    end = time.time() + timeout
    while time.time() < end:
        found = [w for w in xdo(env, "search", "--onlyvisible", "--name", "^%s$" % title).split() if w != old]
        if found:
            return found[-1]
        time.sleep(0.05)
    return None


def wait_for(condition, timeout=10.0):
    """Whether condition() comes true within timeout seconds; asked every 0.1 s, and once more at the end."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def window_gone(env, title, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if not xdo(env, "search", "--onlyvisible", "--name", "^%s$" % title):
            return True
        time.sleep(0.2)
    return False


def window_geometry(env, window):
    """(x, y, width, height) of a window on the screen, or None when it cannot be read."""
    fields = dict(line.split("=", 1) for line in xdo(env, "getwindowgeometry", "--shell", window).splitlines()
                  if "=" in line)
    try:
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    except (KeyError, ValueError):
        return None


def on_screen(env, window):
    """Whether the whole window lies on the screen, where a user can reach every part of it."""
    geometry = window_geometry(env, window)
    screen = xdo(env, "getdisplaygeometry").split()
    if geometry is None or len(screen) != 2:
        return False
    x, y, width, height = geometry
    return width > 0 and height > 0 and x >= 0 and y >= 0 and x + width <= int(screen[0]) \
        and y + height <= int(screen[1])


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
    """The X clipboard's text (xclip), or None when nothing is there."""
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, capture_output=True, timeout=10)
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else None


def screenshot(env, window, path):
    """Saves the window's picture (ImageMagick's import); True when it was written."""
    return subprocess.run(["import", "-window", window, path], env=env).returncode == 0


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


def cups_jobs(cups_script, cups_dir):
    """(job id, job name, document path) of every job the private server in cups_dir accepted, in
    the order of their ids, as private-cups.sh lists them (the C++ tests read the same list)."""
    out = subprocess.run([cups_script, "jobs", cups_dir], capture_output=True, text=True, check=True).stdout
    jobs = []
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) == 3:
            jobs.append((int(fields[0]), fields[2], fields[1]))
    return jobs


def wait_jobs(cups_script, cups_dir, count, timeout=15.0):
    """The server's jobs once there are at least count with their documents, or after the timeout."""
    end = time.time() + timeout
    while True:
        jobs = cups_jobs(cups_script, cups_dir)
        if len(jobs) >= count and all(os.path.exists(doc) for _, _, doc in jobs):
            return jobs
        if time.time() > end:
            return jobs
        time.sleep(0.2)


class Session:
    """One run of the program: copied into an empty directory beside the data file data (bytes, or
    None for none) and started from another directory, so it must find its data beside the
    executable. With cups_socket it prints to that CUPS server and to no other. The user's home is
    the working directory, so the user's own settings cannot take part. extra_env (a dict) adds to or
    replaces variables of the program's environment, such as PATH; args are the program's arguments."""

    def __init__(self, program_src, xvfb, display, data=None, cups_socket=None, extra_env=None, args=()):
        self.xvfb = xvfb
        self.bindir = tempfile.mkdtemp(prefix="semtaro-e2e-bin-")
        self.rundir = tempfile.mkdtemp(prefix="semtaro-e2e-cwd-")
        self.program = os.path.join(self.bindir, "semtaro")
        shutil.copy2(program_src, self.program)
        self.data_path = os.path.join(self.bindir, "options.dat")
        if data is not None:
            with open(self.data_path, "wb") as f:
                f.write(data)
        self.env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST", "CUPS_SERVER")}
        self.env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": self.rundir})
        if cups_socket is not None:
            self.env["CUPS_SERVER"] = cups_socket
        if extra_env:
            self.env.update(extra_env)
        self.proc = subprocess.Popen([self.program, *args], cwd=self.rundir, env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def main_window(self, timeout=60.0):
        """The main window's id once it is up and has the keyboard focus, else None."""
        window = find_window(self.env, MAIN_TITLE, timeout)
        if not check(window is not None, 'window "%s" appears' % MAIN_TITLE):
            print("X server %s; program %s; windows with a name: %s" % (
                "alive" if self.xvfb.poll() is None else "ended",
                "running" if self.proc.poll() is None else "ended with %r" % self.proc.returncode,
                [xdo(self.env, "getwindowname", w) for w in xdo(self.env, "search", "--name", ".").split()]),
                flush=True)
            return None
        if not check(focus(self.env, window), "the main window takes the keyboard focus"):
            return None
        return window

    def tab_in_main(self, start, target):
        """Moves the focus in the main window from control start to control target (MAIN_TAB_ORDER)."""
        press(self.env, *tabs(MAIN_TAB_ORDER, start, target))

    def close_box(self, box, title="Semtaro"):
        """Closes the message box box with Enter, as a user would, and checks that it goes."""
        focus(self.env, box)
        press(self.env, "Return")
        return check(window_gone(self.env, title), "Enter closes the box")

    def quit_with_beenden(self, window, focused="Neuer Professor"):
        """Tabs from the focused control to "Beenden" and presses it with Space: the program must end
        with exit code 0 and take its window with it."""
        focus(self.env, window)
        self.tab_in_main(focused, "Beenden")
        press(self.env, "space")
        try:
            code = self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, '"Beenden" ends the program with exit code 0 (got %r)' % code)
        check(window_gone(self.env, MAIN_TITLE, timeout=2.0), "main window is gone")

    def data(self):
        if not os.path.exists(self.data_path):
            return None
        with open(self.data_path, "rb") as f:
            return f.read()

    def files(self):
        return sorted(os.listdir(self.bindir))

    def close(self):
        """Ends the program if it still runs, shows what it wrote, and removes its directories."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        output = self.proc.stdout.read().decode("utf-8", "replace")
        if output.strip():
            print("--- program output\n" + output[-4000:], flush=True)
        shutil.rmtree(self.bindir, ignore_errors=True)
        shutil.rmtree(self.rundir, ignore_errors=True)
