#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's first command as a new user meets it: scripts/run in a fresh clone, with a fresh home.

Usage: first_command_e2e.py SOURCE_DIR [APP_ID]

SOURCE_DIR is cloned with git into a temporary folder, and what its working tree holds beyond the
last commit (changed, new and deleted files, as `git status` sees them) is carried over, so that the
clone is what a clone of the next commit will be. There, with a new empty HOME and a display of its
own (Xvfb), scripts/run must build, install into ~/.local and start the installed program, all in
the one process it was started as: its main window must appear, the program must hold its lock in
the user's data folder, and "Beenden" must end it with exit code 0. The clone's build holds no tests
(its configuration says BUILD_TESTING=OFF and it has no tests/ folder), and the install holds the
menu entry and the manual page.

The build starts from nothing, so this takes as long as a build of the program does. Exit code 77
(skipped) when Xvfb, xdotool or git is missing, or when SOURCE_DIR is not a git checkout.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from e2e_support import MAIN_TAB_ORDER, MAIN_TITLE, check, find_window, finish, focus, press, skip, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, tabs, window_gone  # noqa: E402

# Building from nothing on a slow machine; the test's own timeout (tests/packaging/packaging.cmake)
# lies above it.
BUILD_TIMEOUT = 3000


def git(source, *args):
    return subprocess.run(["git", "-C", source, *args], capture_output=True, check=True).stdout


def fresh_clone(source, clone):
    """Clones source into clone and carries the working tree's changes over."""
    subprocess.run(["git", "clone", "-q", "--no-hardlinks", source, clone], check=True)
    present = git(source, "ls-files", "-z", "--cached", "--others", "--exclude-standard").split(b"\0")
    deleted = set(git(source, "ls-files", "-z", "--deleted").split(b"\0"))
    for name in present:
        if not name or name in deleted:
            continue
        path = os.fsdecode(name)
        target = os.path.join(clone, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.lexists(target):
            os.remove(target)
        shutil.copy2(os.path.join(source, path), target, follow_symlinks=False)
    for name in deleted:
        if name and os.path.lexists(os.path.join(clone, os.fsdecode(name))):
            os.remove(os.path.join(clone, os.fsdecode(name)))


def user_environment(home, display):
    """What a new user's login gives: a path, a home and a display, the language if one is set, and
    none of this test run's own settings (no XDG_ folders, no build or Qt variables)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "DISPLAY": display,
           "USER": os.environ.get("USER", "root"), "LOGNAME": os.environ.get("LOGNAME", "root")}
    for name in ("LANG", "LC_ALL"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def wait_for_main_window(env, proc, log_path):
    """The main window of proc once it appears, or None when proc ends first or the build takes too
    long; shows the end of scripts/run's output when there is no window."""
    deadline = time.monotonic() + BUILD_TIMEOUT
    window = None
    while window is None and proc.poll() is None and time.monotonic() < deadline:
        window = find_window(env, MAIN_TITLE, timeout=5.0, pid=proc.pid)
    if window is None:
        with open(log_path, "rb") as f:
            print("--- scripts/run\n" + f.read()[-6000:].decode("utf-8", "replace"), flush=True)
    return window


def main():
    skip_without_x()
    skip_without("git")
    source = os.path.abspath(sys.argv[1])
    app_id = sys.argv[2] if len(sys.argv) > 2 else None
    if subprocess.run(["git", "-C", source, "rev-parse", "--git-dir"], capture_output=True).returncode != 0:
        skip("%s is not a git checkout: there is nothing to clone" % source)

    work = tempfile.mkdtemp(prefix="semtaro-first-command-")
    xvfb = None
    proc = None
    try:
        clone = os.path.join(work, "semtaro")
        home = os.path.join(work, "home")
        os.makedirs(home)
        fresh_clone(source, clone)
        check(not os.path.exists(os.path.join(clone, "build")), "the clone has no build folder yet")

        xvfb, display = start_xvfb()
        env = user_environment(home, display)
        log_path = os.path.join(work, "run.log")
        with open(log_path, "wb") as log:
            # exec keeps the process: the program runs as the process scripts/run was started as.
            # A session of its own, so that a build cut short takes all its compilers with it.
            proc = subprocess.Popen(["scripts/run"], cwd=clone, env=env, stdout=log, stderr=subprocess.STDOUT,
                                    start_new_session=True)
        window = wait_for_main_window(env, proc, log_path)
        if not check(window is not None, 'scripts/run opens the window "%s"' % MAIN_TITLE):
            return finish()

        installed = os.path.join(home, ".local", "bin", "semtaro")
        check(os.path.realpath("/proc/%d/exe" % proc.pid) == installed,
              "the window is the installed program's, ~/.local/bin/semtaro")
        data_folder = os.path.join(home, ".local", "share", "Semtaro")
        check(os.path.isfile(os.path.join(data_folder, "options.dat.lock")),
              "the program holds its lock in the user's data folder")
        check(os.path.isfile(os.path.join(home, ".local", "share", "man", "man1", "semtaro.1.gz")),
              "the manual page is installed")
        if app_id:
            check(os.path.isfile(os.path.join(home, ".local", "share", "applications", app_id + ".desktop")),
                  "the menu entry is installed")
        with open(os.path.join(clone, "build", "CMakeCache.txt")) as f:
            check("BUILD_TESTING:BOOL=OFF" in f.read().splitlines(), "the build is configured without tests")
        check(not os.path.exists(os.path.join(clone, "build", "tests")), "no test is built")

        if check(focus(env, window), "the main window takes the keyboard focus"):
            press(env, *tabs(MAIN_TAB_ORDER, "Neuer Professor", "Beenden"), "space")
        try:
            code = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, '"Beenden" ends the program with exit code 0 (got %r)' % code)
        check(window_gone(env, MAIN_TITLE, timeout=2.0), "the main window is gone")
        check(not os.path.exists(os.path.join(data_folder, "options.dat.lock")), "the lock is gone with it")
    finally:
        if proc is not None and proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        if xvfb is not None:
            stop_xvfb(xvfb)
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
