#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the About box's product picture: a semester calendar of evaluations.

Usage: res/make_about_picture.py

Writes res/about.svg, the readable source of the picture, and renders it to res/about.jpg, a
progressive JPEG of 306 x 322 pixels that the program compiles in. The rows are subjects with the
semester of their first evaluation and their interval, the columns six semesters; a mark stands in
every semester in which a subject is due, as the program's own evaluation list would find it: done
(a tick) before the current semester, due now (a filled dot) in it, planned (a ring) after it.

Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and cjpeg (libjpeg-turbo-progs), and the
fonts of fonts-liberation. Only someone changing the picture runs it; the build uses the JPEG.
"""
import os
import subprocess
import tempfile

WIDTH, HEIGHT = 306, 322
# The About box's panel colour, so that the picture's margin melts into the panel.
PANEL = "#f0caa6"

# Semesters as (semester code, year): 1 is the summer semester (SS), 2 the winter semester (WS).
SEMESTERS = [(1, 2024), (2, 2024), (1, 2025), (2, 2025), (1, 2026), (2, 2026)]
CURRENT = 3  # index of the current semester: WS 2025/26
# (abbreviation, semester code, year of the first evaluation, interval in semesters)
SUBJECTS = [
    ("AN1", 2, 2023, 2),
    ("LA", 1, 2024, 4),
    ("TI", 1, 2022, 3),
    ("DB", 2, 2024, 3),
    ("CB", 1, 2025, 2),
    ("NUM", 2, 2023, 4),
    ("ST", 1, 2024, 2),
]


def index_of(code, year):
    """A running number of the semester: one more for every semester later."""
    return year * 2 + (code - 1)


def due(subject, semester):
    _, code, year, interval = subject
    distance = index_of(*semester) - index_of(code, year)
    return distance >= 0 and distance % interval == 0


def label(code, year):
    return "SS %02d" % (year % 100) if code == 1 else "WS %02d/%02d" % (year % 100, (year + 1) % 100)


def tick(x, y):
    return ('<circle cx="%g" cy="%g" r="8.5" fill="#5f8f4e"/>'
            '<path d="M %g %g l 3.4 3.6 l 6.2 -7.4" fill="none" stroke="#fffaf2" stroke-width="2.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % (x, y, x - 4.6, y + 0.4))


def dot(x, y):
    return ('<circle cx="%g" cy="%g" r="9.5" fill="#c4472c"/>'
            '<circle cx="%g" cy="%g" r="3.4" fill="#fffaf2"/>' % (x, y, x, y))


def ring(x, y):
    return '<circle cx="%g" cy="%g" r="7.5" fill="none" stroke="#c98a5e" stroke-width="2.2"/>' % (x, y)


def svg():
    sheet_x, sheet_y, sheet_w, sheet_h = 14, 22, 278, 284
    head_h = 50
    left = sheet_x + 52  # the first semester column
    col_w = (sheet_x + sheet_w - 8 - left) / len(SEMESTERS)
    top = sheet_y + head_h + 34  # the first subject row
    row_h = (sheet_y + sheet_h - 12 - top) / len(SUBJECTS)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (WIDTH, HEIGHT, WIDTH, HEIGHT)]
    out.append('<defs><filter id="shadow" x="-10%" y="-10%" width="120%" height="120%">'
               '<feGaussianBlur stdDeviation="4"/></filter>'
               '<linearGradient id="head" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#c85a38"/><stop offset="1" stop-color="#a8432a"/></linearGradient>'
               '</defs>')
    out.append('<rect width="%d" height="%d" fill="%s"/>' % (WIDTH, HEIGHT, PANEL))
    # The sheet with its soft shadow, its coloured head and the binder rings over it.
    out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#8a4f28" opacity="0.35" '
               'filter="url(#shadow)"/>' % (sheet_x + 3, sheet_y + 5, sheet_w, sheet_h))
    out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#fffaf2"/>'
               % (sheet_x, sheet_y, sheet_w, sheet_h))
    out.append('<path d="M %d %d a 12 12 0 0 1 12 -12 h %d a 12 12 0 0 1 12 12 v %d h %d z" fill="url(#head)"/>'
               % (sheet_x, sheet_y + 12, sheet_w - 24, head_h - 12, -sheet_w))
    out.append('<text x="%g" y="%d" font-family="Liberation Sans" font-weight="bold" font-size="21" '
               'fill="#fffaf2" text-anchor="middle">Evaluationsplan</text>' % (sheet_x + sheet_w / 2, sheet_y + 36))
    for i in range(5):
        x = sheet_x + 38 + i * (sheet_w - 76) / 4
        out.append('<rect x="%g" y="%d" width="8" height="22" rx="4" fill="#6b3b1f"/>' % (x - 4, sheet_y - 10))
        out.append('<rect x="%g" y="%d" width="4" height="16" rx="2" fill="#d9b08c"/>' % (x - 2, sheet_y - 8))
    # The current semester's column, from its header to the last row.
    cur_x = left + CURRENT * col_w
    out.append('<rect x="%g" y="%d" width="%g" height="%g" rx="6" fill="#f6dcb8"/>'
               % (cur_x + 1, sheet_y + head_h + 6, col_w - 2, sheet_h - head_h - 14))
    # Semester headers: the semester above, its year below.
    for i, (code, year) in enumerate(SEMESTERS):
        x = left + (i + 0.5) * col_w
        text = label(code, year).split(" ")
        weight = "bold" if i == CURRENT else "normal"
        out.append('<text x="%g" y="%d" font-family="Liberation Sans Narrow" font-size="13" font-weight="bold" '
                   'fill="#6b3b1f" text-anchor="middle">%s</text>' % (x, sheet_y + head_h + 19, text[0]))
        out.append('<text x="%g" y="%d" font-family="Liberation Sans Narrow" font-size="11.5" font-weight="%s" '
                   'fill="#8a5a3a" text-anchor="middle">%s</text>' % (x, sheet_y + head_h + 31, weight, text[1]))
    # Subject rows with their separating lines and marks.
    for r, subject in enumerate(SUBJECTS):
        y = top + (r + 0.5) * row_h
        if r:
            out.append('<line x1="%d" y1="%g" x2="%d" y2="%g" stroke="#ead3bb" stroke-width="1"/>'
                       % (sheet_x + 10, top + r * row_h, sheet_x + sheet_w - 10, top + r * row_h))
        out.append('<text x="%d" y="%g" font-family="Liberation Sans Narrow" font-size="14" font-weight="bold" '
                   'fill="#4a2a16">%s</text>' % (sheet_x + 14, y + 5, subject[0]))
        for i, semester in enumerate(SEMESTERS):
            if not due(subject, semester):
                continue
            x = left + (i + 0.5) * col_w
            out.append(tick(x, y) if i < CURRENT else dot(x, y) if i == CURRENT else ring(x, y))
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.join(here, "about.svg")
    with open(source, "w", encoding="utf-8") as f:
        f.write(svg())
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "about.png")
        ppm = os.path.join(tmp, "about.ppm")
        subprocess.run(["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-b", PANEL, "-o", png, source],
                       check=True)
        subprocess.run(["convert", png, "-alpha", "off", "-depth", "8", "ppm:" + ppm], check=True)
        with open(os.path.join(here, "about.jpg"), "wb") as out:
            subprocess.run(["cjpeg", "-progressive", "-quality", "90", ppm], stdout=out, check=True)


if __name__ == "__main__":
    main()
