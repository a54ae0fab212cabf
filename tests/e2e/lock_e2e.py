#!/usr/bin/env python3
"""End-to-end test of one copy at a time per data file: real programs under their own Xvfb.

Usage: lock_e2e.py PROGRAM

A second start on the same data file, while the first copy runs, shows the error box titled
"Semtaro" that names the file (read with Ctrl+C from the box), ends with exit code 1 after Enter, and
leaves everything alone: the data file keeps its bytes and its time stamp, a replacement file that a
cut-short save left stays. The first copy goes on and takes its lock file with it when it ends; the
next start then removes the leftover. A copy killed with SIGKILL leaves its lock file behind, and the
next start takes it over and opens normally. Exit code 77 (skipped) when Xvfb, xdotool or xclip is
missing: scripts/setup --test installs them.
"""
import os
import subprocess
import sys

from e2e_support import MAIN_TITLE, Session, check, clipboard, find_window, finish, focus, options_bytes, press, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, window_gone

MODEL = [
    ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)]),
    ("Prof. Dr. Schäfer", [("Datenbanken", "DB", 2, 2021, 3)]),
]

REFUSED = 1  # the exit code of a start that finds another copy running with its data file


def start_again(s):
    """Starts the program of session s once more, from the same folder and with the same data file."""
    return subprocess.Popen([s.program], cwd=s.rundir, env=s.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def file_state(path):
    """The bytes and the modification time (nanoseconds) of a file."""
    with open(path, "rb") as f:
        return f.read(), os.stat(path).st_mtime_ns


def second_start_is_refused(program_src, xvfb, display):
    print("== a second start while the first runs", flush=True)
    with Session(program_src, xvfb, display, options_bytes(MODEL)) as s:
        lock = s.data_path + ".lock"
        leftover = s.data_path + ".tmp-999999-0"
        window = s.main_window()
        if window is None:
            return
        check(os.path.isfile(lock), "the first copy holds options.dat.lock beside the data file")
        # As if a save of an earlier copy had been cut short while the first one ran.
        with open(leftover, "wb") as f:
            f.write(b"half a save")
        os.utime(s.data_path, ns=(1_000_000_000, 1_000_000_000))
        before = file_state(s.data_path)

        second = start_again(s)
        try:
            box = find_window(s.env, "Semtaro", timeout=30.0)
            if check(box is not None, 'the second start shows the error box "Semtaro"'):
                focus(s.env, box)
                press(s.env, "ctrl+c")
                text = clipboard(s.env) or ""
                print("box text: %r" % text, flush=True)
                check('Semtaro läuft bereits mit der Datei "%s"' % s.data_path in text,
                      "the box says that Semtaro already runs with this data file, named in full")
                press(s.env, "Return")
            try:
                code = second.wait(timeout=20)
            except subprocess.TimeoutExpired:
                code = None
            check(code == REFUSED, "the second start ends with exit code %d (got %r)" % (REFUSED, code))
        finally:
            if second.poll() is None:
                second.kill()
                second.wait()
            print("--- second copy's output\n" + second.stdout.read().decode("utf-8", "replace"), flush=True)

        check(file_state(s.data_path) == before, "the data file keeps its bytes and its time stamp")
        check(os.path.exists(leftover), "the refused copy removes nothing")
        check(os.path.isfile(lock), "the first copy still holds its lock")
        check(s.proc.poll() is None, "the first copy still runs")
        check(find_window(s.env, MAIN_TITLE, timeout=2.0) is not None, "the first copy's window is still open")

        s.quit_with_beenden(window)
        check(not os.path.exists(lock), "the lock file goes with the first copy")

        print("== the next start", flush=True)
        s.proc = start_again(s)
        window = s.main_window()
        if window is None:
            return
        check(find_window(s.env, "Semtaro", timeout=1.0) is None, "no error box")
        check(not os.path.exists(leftover), "the next start removes the leftover of the cut-short save")
        s.quit_with_beenden(window)
        check(s.data() == before[0], "the data file is unchanged")
        check(s.files() == ["options.dat", "semtaro"], "nothing else is left beside the program: %s" % s.files())


def lock_of_a_killed_copy_is_taken_over(program_src, xvfb, display):
    print("== a start after a copy was killed", flush=True)
    data = options_bytes(MODEL)
    with Session(program_src, xvfb, display, data) as s:
        lock = s.data_path + ".lock"
        if s.main_window() is None:
            return
        s.proc.kill()
        s.proc.wait()
        check(window_gone(s.env, MAIN_TITLE), "the killed copy's window is gone")
        check(os.path.isfile(lock), "the killed copy left its lock file behind")

        s.proc = start_again(s)
        window = s.main_window()
        if window is None:
            return
        check(find_window(s.env, "Semtaro", timeout=1.0) is None, "no error box: the lock is taken over")
        check(os.path.isfile(lock), "the new copy holds the lock")
        s.quit_with_beenden(window)
        check(not os.path.exists(lock), "the lock file goes with the new copy")
        check(s.data() == data, "the data file is unchanged")


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    xvfb, display = start_xvfb()
    try:
        second_start_is_refused(program_src, xvfb, display)
        lock_of_a_killed_copy_is_taken_over(program_src, xvfb, display)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
