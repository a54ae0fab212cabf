#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of a data file too big for the machine: the real program under its own Xvfb, its
address space limited as "ulimit -v" limits it.

Usage: limit_e2e.py PROGRAM

With 1 GiB of address space the program allows the model 512 MB; 200,000 professors with one subject
each need more (each has a first block of 100 subject records). The start shows the error box
"Semtaro" that says the file is too big for this machine (read with Ctrl+C from the box), opens the
window anyway, copies nothing aside, and refuses every change: Escape, which presses "Professor
löschen", shows the same words. The data file keeps its bytes and its time stamp. The same file under
no such limit opens without a word. Exit code 77 (skipped) when Xvfb, xdotool or xclip is missing:
scripts/setup --test installs them.
"""
import os
import resource
import struct
import sys
import time

from e2e_support import Session, check, clipboard, find_window, finish, focus, press, skip, skip_without, \
    skip_without_x, start_xvfb, stop_xvfb, window_gone

PROFS = 200000
ADDRESS_SPACE = 1 << 30
TOO_BIG = "ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die 512 MB Arbeitsspeicher"


def big_file():
    """PROFS professors with one subject each, as the program stores them."""
    fach = struct.pack("<i", 8) + b"Analysis" + struct.pack("<i", 2) + b"AN" + struct.pack("<iii", 2, 2031, 2)
    parts = [struct.pack("<i", PROFS)]
    for i in range(PROFS):
        name = b"Prof. Dr. Nummer %d" % i
        parts.append(struct.pack("<i", len(name)) + name + struct.pack("<i", 1) + fach)
    return b"".join(parts)


def limited_session(program_src, xvfb, display, data):
    """A session whose program starts with the address space limited: the child takes the limit
    this process has while it starts it."""
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, hard))
    try:
        return Session(program_src, xvfb, display, data)
    finally:
        resource.setrlimit(resource.RLIMIT_AS, (soft, hard))


def box_says(env, what):
    """Checks that the error box "Semtaro" comes up saying the file is too big, and closes it with Enter."""
    box = find_window(env, "Semtaro", timeout=60.0)
    if not check(box is not None, 'the error box "Semtaro" comes up: ' + what):
        return
    focus(env, box)
    press(env, "ctrl+c")
    text = clipboard(env) or ""
    print("box text: %r" % text, flush=True)
    check(TOO_BIG in text, "the box says the file is too big for this machine: " + what)
    press(env, "Return")
    check(window_gone(env, "Semtaro"), "Enter closes the box")


def run(program_src, xvfb, display):
    data = big_file()
    with limited_session(program_src, xvfb, display, data) as s:
        stamp = os.stat(s.data_path).st_mtime_ns
        box_says(s.env, "at the start")
        window = s.main_window()
        if window is not None:
            check(s.files() == ["options.dat", "options.dat.lock", "semtaro"],
                  "nothing is copied aside (files: %r)" % s.files())
            focus(s.env, window)
            press(s.env, "Escape")
            box_says(s.env, '"Professor löschen" refuses')
            check(s.proc.poll() is None, "the program still runs")
        time.sleep(0.5)
        check(s.data() == data, "the data file keeps its bytes")
        check(os.stat(s.data_path).st_mtime_ns == stamp, "the data file keeps its time stamp")
    with Session(program_src, xvfb, display, data) as s:
        window = s.main_window()
        check(window is not None and find_window(s.env, "Semtaro", timeout=3.0) is None,
              "without the limit the same file opens without an error box")
        if window is not None:
            s.quit_with_beenden(window)
        check(s.data() == data, "the data file keeps its bytes after a normal end")


def built_with_address_sanitizer(program):
    """AddressSanitizer reserves terabytes of address space at the start, more than any limit this
    test sets: such a program cannot start under it at all."""
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def main():
    skip_without_x()
    skip_without("xclip")
    program_src = sys.argv[1]
    if built_with_address_sanitizer(program_src):
        skip("AddressSanitizer reserves more address space than the limit this test sets")
    xvfb, display = start_xvfb()
    try:
        run(program_src, xvfb, display)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
