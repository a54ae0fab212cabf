#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the About box: the real program under its own Xvfb, driven by real key
presses (xdotool).

Usage: about_e2e.py PROGRAM ADDRESS [SCREENSHOT.png]

ADDRESS is the web site's address the build was configured with (SEMTARO_WEBSITE). From the main
window, Tab reaches "Über das Programm..." and Space opens the box "Info", centred on the screen.
Space on its web button, which has the focus, asks the desktop to open the address: a fake xdg-open
first on the program's PATH writes what it was given to a file, which must be exactly the address.
The box stays open; Tab to "OK" and Enter close it, and "Beenden" ends the program. With a third
argument the test also saves a picture of the box there. Exit code 77 (skipped) when Xvfb or
xdotool is missing, or ImageMagick's import when a picture is asked for: scripts/setup installs them.
"""
import os
import shutil
import sys
import tempfile
import time

from e2e_support import Session, check, find_window, finish, focus, on_screen, press, screenshot, skip_without, \
    skip_without_x, start_xvfb, stop_xvfb, wait_for, window_gone, window_geometry, xdo

ABOUT_TITLE = "Info"
ABOUT_BUTTON = "Über das Programm..."


def fake_xdg_open(directory, record):
    """An xdg-open in directory that appends its arguments, one call a line, to the file record."""
    path = os.path.join(directory, "xdg-open")
    with open(path, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % record)
    os.chmod(path, 0o755)


def wait_for_lines(path, timeout=10.0):
    """The lines of the file once it has any, or [] after the timeout."""

    def lines():
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()

    wait_for(lambda: lines() != [], timeout)
    return lines()


def run(program_src, address, xvfb, display, picture, fake_dir):
    record = os.path.join(fake_dir, "opened.txt")
    fake_xdg_open(fake_dir, record)
    path = fake_dir + os.pathsep + os.environ.get("PATH", "")
    with Session(program_src, xvfb, display, extra_env={"PATH": path}) as s:
        window = s.main_window()
        if window is None:
            return
        s.tab_in_main("Neuer Professor", ABOUT_BUTTON)
        press(s.env, "space")
        box = find_window(s.env, ABOUT_TITLE, timeout=15.0)
        if not check(box is not None, 'Space on "%s" opens the box "%s"' % (ABOUT_BUTTON, ABOUT_TITLE)):
            return
        focus(s.env, box)
        geometry = window_geometry(s.env, box)
        screen = [int(n) for n in xdo(s.env, "getdisplaygeometry").split()]
        check(geometry is not None and geometry[2:] == (664, 453), "the box is 664 x 453 (%r)" % (geometry,))
        check(on_screen(s.env, box), "the box lies on the screen")
        if geometry is not None and len(screen) == 2:
            x, y, width, height = geometry
            check(abs(x + width / 2 - screen[0] / 2) <= 2 and abs(y + height / 2 - screen[1] / 2) <= 2,
                  "the box is centred on the screen (%r)" % (geometry,))
        if picture:
            check(screenshot(s.env, box, picture), "screenshot saved to " + picture)

        # The focus is on the web button at the first opening.
        press(s.env, "space")
        opened = wait_for_lines(record)
        check(opened == [address], "the web button has xdg-open open exactly %r (got %r)" % (address, opened))
        time.sleep(0.5)
        check(s.proc.poll() is None, "the program still runs")
        check(find_window(s.env, ABOUT_TITLE, timeout=1.0) is not None, "the box is still open")

        focus(s.env, box)
        press(s.env, "Tab", "Return")
        check(window_gone(s.env, ABOUT_TITLE), 'Tab to "OK" and Enter close the box')
        check(wait_for_lines(record, timeout=0.5) == [address], "nothing else was opened")
        s.quit_with_beenden(window, focused=ABOUT_BUTTON)


def main():
    skip_without_x()
    program_src = sys.argv[1]
    address = sys.argv[2]
    picture = sys.argv[3] if len(sys.argv) > 3 else None
    if picture:
        skip_without("import")
    fake_dir = tempfile.mkdtemp(prefix="semtaro-e2e-fake-")
    xvfb, display = start_xvfb()
    try:
        run(program_src, address, xvfb, display, picture, fake_dir)
    finally:
        stop_xvfb(xvfb)
        shutil.rmtree(fake_dir, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
