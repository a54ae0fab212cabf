#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test on a dark desktop: the real program under its own Xvfb with Qt's GTK platform theme
and GTK_THEME=Adwaita:dark, driven by real key presses.

Usage: dark_e2e.py PROGRAM [PICTURE_FOLDER]

The main window (second professor selected), the plan window (two semesters ahead selected) and the
output window with that semester's list are saved as screenshots, and their pixels are measured by the
WCAG formula: the list is shown as printed, black on a white page (at least 4.5:1), and the chart's bars
stand at least 3:1 from its background. With a folder, the pictures are kept there as
mainwindow-dark.png, planung-dark.png and ausgabe-dark.png. Exit code 77 (skipped) when Xvfb, xdotool,
ImageMagick or Qt's GTK platform theme (qt6-gtk-platformtheme) is missing.
"""
import collections
import os
import subprocess
import sys
import tempfile

from e2e_support import Session, check, find_window, finish, focus, options_bytes, press, screenshot, skip, \
    skip_without, skip_without_x, start_xvfb, stop_xvfb, window_gone
from main_e2e import take_screenshot
from plan_e2e import plan_model

DARK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}


def gtk_theme_installed():
    """Whether Qt finds its GTK platform theme plugin (Debian's qt6-gtk-platformtheme)."""
    for root in ("/usr/lib", "/usr/lib64"):
        for folder, _, files in os.walk(root):
            if "libqgtk3.so" in files and "qt6" in folder:
                return True
    return False


def pixels(path):
    """(width, height, [(r, g, b), ...] row by row) of a picture, read through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = (int(v) for v in size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def luminance(rgb):
    def linear(v):
        s = v / 255.0
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def band(path, top, bottom):
    """The colours of the rows from share top to share bottom of the picture's height, by frequency; the
    outer twentieth on the left and the right (frames, edges of the window) left out."""
    width, height, colours = pixels(path)
    left, right = width // 20, width - width // 20
    inner = [colours[y * width + x] for y in range(int(height * top), int(height * bottom)) for x in range(left, right)]
    return collections.Counter(inner).most_common()


def check_output_window(path):
    colours = band(path, 0.2, 0.9)
    page = colours[0][0]
    check(page == (255, 255, 255), "the list's page is white on the dark desktop (%r)" % (page,))
    text = max((c for c, _ in colours), key=lambda c: contrast(c, page))
    ratio = contrast(text, page)
    print("output window: text %.2f:1 on its page" % ratio, flush=True)
    check(ratio >= 4.5, "the list's text stands at least 4.5:1 from its page (%.2f)" % ratio)


def check_plan_window(path):
    # The chart fills the upper part of the window (no window manager, so no title bar above it).
    colours = band(path, 0.05, 0.45)
    background, bars = colours[0][0], colours[1][0]
    ratio = contrast(background, bars)
    print("plan window: bars %.2f:1 from the chart's background" % ratio, flush=True)
    check(ratio >= 3.0, "the chart's bars stand at least 3:1 from its background (%.2f)" % ratio)


def run(program_src, xvfb, display, folder):
    main_pic, plan_pic, out_pic = (os.path.join(folder, n)
                                   for n in ("mainwindow-dark.png", "planung-dark.png", "ausgabe-dark.png"))
    with Session(program_src, xvfb, display, options_bytes(plan_model()), extra_env=DARK) as s:
        window = s.main_window()
        if window is None:
            return
        take_screenshot(s, window, main_pic)
        s.tab_in_main("Neuer Professor", "Planung...")
        press(s.env, "space")
        plan = find_window(s.env, "Planung")
        if not check(plan is not None and focus(s.env, plan), '"Planung..." opens the window "Planung"'):
            return
        press(s.env, "Right", "Right")
        if check(screenshot(s.env, plan, plan_pic), "screenshot saved to " + plan_pic):
            check_plan_window(plan_pic)
        press(s.env, "Return")
        out = find_window(s.env, "Ausgabe")
        if check(out is not None and focus(s.env, out), "Enter opens the output window"):
            if check(screenshot(s.env, out, out_pic), "screenshot saved to " + out_pic):
                check_output_window(out_pic)
            press(s.env, "Return")
            check(window_gone(s.env, "Ausgabe"), "OK closes the output window")
        focus(s.env, plan)
        press(s.env, "Escape")
        check(window_gone(s.env, "Planung"), "Escape closes the plan window")
        s.quit_with_beenden(window, focused="Planung...")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: dark_e2e.py PROGRAM [PICTURE_FOLDER]")
    skip_without_x()
    skip_without("import", "convert", "identify")
    if not gtk_theme_installed():
        skip("Qt's GTK platform theme is not installed (scripts/setup installs qt6-gtk-platformtheme)")
    folder = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="semtaro-e2e-dark-")
    xvfb, display = start_xvfb()
    try:
        run(sys.argv[1], xvfb, display, folder)
    finally:
        stop_xvfb(xvfb)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
