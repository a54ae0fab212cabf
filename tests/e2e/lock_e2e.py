#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of one copy at a time per data file: real programs under their own Xvfb.

Usage: lock_e2e.py PROGRAM

A second start on the same data file, while the first copy runs, shows the error box titled
"Semtaro" that names the file (read with Ctrl+C from the box), ends with exit code 1 after Escape, and
leaves everything alone: the data file keeps its bytes and its time stamp, a replacement file that a
cut-short save left stays. The first copy goes on and takes its lock file with it when it ends; the
next start then removes the leftover. A copy killed with SIGKILL leaves its lock file behind, and the
next start takes it over and opens normally. Two program folders whose options.dat are links to one
file share its lock, beside that file. A start that finds no place for a lock (a folder where the
lock belongs, a data folder behind a link to nothing or a file) says why, naming the place, and ends
with exit code 1, touching nothing. Exit code 77 (skipped) when Xvfb, xdotool or xclip is missing:
scripts/setup --test installs them.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_support import MAIN_TITLE, Session, check, clipboard, find_window, finish, focus, options_bytes, press, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, window_gone

MODEL = [
    ("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)]),
    ("Prof. Dr. Schäfer", [("Datenbanken", "DB", 2, 2021, 3)]),
]

REFUSED = 1  # the exit code of a start that may not touch its data file
INSTALL_MARKER = "../share/semtaro/installed"  # from the executable's folder, as the install lays it out


def start_again(s):
    """Starts the program of session s once more, from the same folder and with the same data file."""
    return subprocess.Popen([s.program], cwd=s.rundir, env=s.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def is_refused(env, proc, expected, what):
    """Checks that the started program proc shows the error box "Semtaro" holding expected (read with
    Ctrl+C from the box), and ends with exit code REFUSED after Escape: "Abbrechen" of the question
    „… Nur ansehen?“ that a file held by another copy brings (Enter would look, shared_e2e.py), the
    only button of an error box."""
    try:
        box = find_window(env, "Semtaro", timeout=30.0)
        if check(box is not None, 'the start shows the error box "Semtaro"'):
            focus(env, box)
            press(env, "ctrl+c")
            text = clipboard(env) or ""
            print("box text: %r" % text, flush=True)
            check(expected in text, "the box says: " + what)
            press(env, "Escape")
        try:
            code = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        check(code == REFUSED, "the start ends with exit code %d (got %r)" % (REFUSED, code))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        print("--- refused copy's output\n" + proc.stdout.read().decode("utf-8", "replace"), flush=True)


def tree_state(root):
    """Every path below root with what lies there: a link's target, a file's bytes and time stamp, or
    "folder"."""
    state = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                state[path] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                state[path] = "folder"
            else:
                state[path] = file_state(path)
    return state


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

        is_refused(s.env, start_again(s), 'Semtaro läuft bereits mit der Datei „%s“' % s.data_path,
                   "Semtaro already runs with this data file, named in full")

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


def two_links_to_one_file_are_one_lock(program_src, xvfb, display):
    print("== two program folders whose options.dat link to one file", flush=True)
    with Session(program_src, xvfb, display, options_bytes(MODEL)) as s:
        window = s.main_window()
        if window is None:
            return
        other = tempfile.mkdtemp(prefix="semtaro-e2e-other-")
        try:
            program = os.path.join(other, "semtaro")
            shutil.copy2(s.program, program)
            os.symlink(s.data_path, os.path.join(other, "options.dat"))
            before = file_state(s.data_path)
            proc = subprocess.Popen([program], cwd=s.rundir, env=s.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
            is_refused(s.env, proc, 'Semtaro läuft bereits mit der Datei „%s“' % os.path.realpath(s.data_path),
                       "Semtaro already runs with the file the link names")
            check(not os.path.lexists(os.path.join(other, "options.dat.lock")), "no lock beside the link")
            check(file_state(s.data_path) == before, "the shared file keeps its bytes and its time stamp")
        finally:
            shutil.rmtree(other, ignore_errors=True)
        s.quit_with_beenden(window)


def no_place_for_a_lock(program_src, display):
    """Starts that find the lock's or the data folder's place taken, each in a layout of its own: a
    program folder of its own, or an install with XDG_DATA_HOME set."""
    rows = [
        ("a folder where the lock belongs", False, lambda root: os.makedirs(os.path.join(root, "bin/options.dat.lock")),
         "An der Stelle der Sperrdatei „{root}/bin/options.dat.lock“ liegt ein Ordner."),
        ("XDG_DATA_HOME a link to nothing", True, lambda root: os.symlink(os.path.join(root, "nowhere"),
                                                                          os.path.join(root, "xdg")),
         "Der Datenordner „{root}/xdg/Semtaro“ kann nicht angelegt oder benutzt werden: „{root}/xdg“ ist eine "
         "Verknüpfung auf „{root}/nowhere“, das es nicht gibt."),
        ("XDG_DATA_HOME a file", True, lambda root: open(os.path.join(root, "xdg"), "wb").close(),
         "Der Datenordner „{root}/xdg/Semtaro“ kann nicht angelegt oder benutzt werden: „{root}/xdg“ ist eine "
         "Datei, kein Ordner."),
    ]
    for name, installed, lay_out, expected in rows:
        print("== no place for a lock: " + name, flush=True)
        root = os.path.realpath(tempfile.mkdtemp(prefix="semtaro-e2e-place-"))
        try:
            bindir = os.path.join(root, "bin")
            os.makedirs(bindir)
            program = os.path.join(bindir, "semtaro")
            shutil.copy2(program_src, program)
            with open(os.path.join(bindir, "options.dat"), "wb") as f:
                f.write(options_bytes(MODEL))
            if installed:
                marker = os.path.normpath(os.path.join(bindir, INSTALL_MARKER))
                os.makedirs(os.path.dirname(marker))
                open(marker, "wb").close()
                os.remove(os.path.join(bindir, "options.dat"))
            lay_out(root)
            os.makedirs(os.path.join(root, "home"))
            env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
            env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": os.path.join(root, "home"),
                        "XDG_DATA_HOME": os.path.join(root, "xdg")})
            before = tree_state(root)
            proc = subprocess.Popen([program], cwd=os.path.join(root, "home"), env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
            is_refused(env, proc, expected.format(root=root), "what is wrong, and where")
            check(find_window(env, MAIN_TITLE, timeout=1.0) is None, "no main window came up")
            after = tree_state(root)
            check(after == before, "nothing was made, changed or removed: %s" % sorted(
                set(after.items()) ^ set(before.items())))
        finally:
            shutil.rmtree(root, ignore_errors=True)


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    xvfb, display = start_xvfb()
    try:
        second_start_is_refused(program_src, xvfb, display)
        lock_of_a_killed_copy_is_taken_over(program_src, xvfb, display)
        two_links_to_one_file_are_one_lock(program_src, xvfb, display)
        no_place_for_a_lock(program_src, display)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
