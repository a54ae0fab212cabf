#!/usr/bin/env python3
"""End-to-end test of "Semester auflisten" and "Drucken": the real program under Xvfb, driven by
real key presses (xdotool), printing into a private CUPS server started here.

Usage: print_e2e.py PROGRAM PRIVATE_CUPS_SCRIPT [SCREENSHOT.png]

The program is copied into a temporary directory beside a prepared options.dat (it reads the file
from its own directory). A screenshot of the output window is written when a path is given.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import check, clipboard, find_window, finish, focus, options_bytes, press, skip_without_x, \
    start_xvfb, stop_xvfb, type_text, window_gone, xdo

PROGRAM, CUPS_SCRIPT = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None

HEADER = "Evalutions Liste WS 2011/2012"
# Professors and subjects: (name, kuerzel, semester code, start year, interval).
MODEL = [
    ("Prof. Dr. Anna Ahrens", [("Analysis", "AN", 2, 2008, 3),  # WS 2008, SS 2010, WS 2011: due
                               ("Lineare Algebra", "", 1, 2008, 2)]),  # summer semesters only
    ("Prof. Dr. Bernd Bauer", [("Chemie", "CH", 2, 2012, 2),  # starts after the selection
                               ("Physik", "PH", 2, 2011, 1)]),  # starts in the selection: due
    ("Prof. Dr. Jörg Müller", [("Informatik", "", 1, 2010, 1)]),  # every semester from SS 2010
    ("Prof. Dr. Ohne Fach", []),
]
# The entries due in WS 2011, in list order.
ENTRIES = [
    "Prof. Dr. Anna Ahrens in Analysis (AN)",
    "Prof. Dr. Bernd Bauer in Physik (PH)",
    "Prof. Dr. Jörg Müller in Informatik",
]

def write_options(path, model):
    with open(path, "wb") as f:
        f.write(options_bytes(model))


def read_jobs(spool):
    """(job id, job-name, document path) for every job the server recorded."""
    jobs = []
    for entry in sorted(os.listdir(spool)):
        if not (entry.startswith("c") and entry[1:].isdigit()):
            continue
        with open(os.path.join(spool, entry), "rb") as f:
            msg = f.read()
        jobs.append((int(entry[1:]), ipp_value(msg, b"job-name"),
                     os.path.join(spool, "d%05d-001" % int(entry[1:]))))
    return sorted(jobs)


def ipp_value(msg, name):
    p = 8
    while p < len(msg):
        tag = msg[p]
        p += 1
        if tag == 0x03:
            break
        if tag < 0x10:
            continue
        nlen = int.from_bytes(msg[p:p + 2], "big")
        aname = msg[p + 2:p + 2 + nlen]
        p += 2 + nlen
        vlen = int.from_bytes(msg[p:p + 2], "big")
        value = msg[p + 2:p + 2 + vlen]
        p += 2 + vlen
        if aname == name:
            return value.decode("utf-8", "replace")
    return None


def wait_jobs(spool, count, timeout=15.0):
    end = time.time() + timeout
    while True:
        jobs = read_jobs(spool)
        if len(jobs) >= count and all(n and os.path.exists(d) for _, n, d in jobs):
            return jobs
        if time.time() > end:
            return jobs
        time.sleep(0.2)


def pdf_lines(path):
    out = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True, text=True).stdout
    return [line.strip() for line in out.replace("\f", "\n").split("\n") if line.strip()]


def pdf_title(path):
    out = subprocess.run(["pdfinfo", "-enc", "UTF-8", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Title:"):
            return line[len("Title:"):].strip()
    return None


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def start_program(workdir, display, cups_socket):
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    for var in ("PRINTER", "LPDEST"):
        env.pop(var, None)
    env.update({"DISPLAY": display, "CUPS_SERVER": cups_socket, "QT_QPA_PLATFORM": "xcb", "HOME": workdir})
    program = os.path.join(workdir, os.path.basename(PROGRAM))
    proc = subprocess.Popen([program], cwd=workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return proc, env


def select_ws_2011_and_list(env):
    """From the start focus ("Neuer Professor"): year, semester, then "Semester auflisten"."""
    press(env, "Tab", "Tab", "Tab", "Tab", "Tab")  # the professor list, then "Semester auflisten", Jahr
    press(env, "ctrl+a")
    type_text(env, "2011")
    press(env, "Tab", "Tab", "Tab")  # Beenden, Über das Programm..., Quartal
    press(env, "End")  # "WS", the last item
    press(env, "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")  # back to "Semester auflisten"
    press(env, "space")


def end_program(proc, env, main_win):
    """From "Semester auflisten", which kept the focus in the main window: to "Beenden", press it."""
    focus(env, main_win)
    press(env, "Tab", "Tab", "space")
    try:
        out, _ = proc.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, _ = proc.communicate()
        check(False, "the program ends on Beenden")
        return
    check(proc.returncode == 0, "the program ends cleanly (exit code %d)" % proc.returncode)
    if proc.returncode != 0:
        print(out.decode("utf-8", "replace")[-4000:])


def click_drucken(env, out_win):
    """A mouse click on "Drucken" (the focus may be in the text view, where Tab inserts a tab)."""
    geometry = dict(line.split("=", 1) for line in xdo(env, "getwindowgeometry", "--shell", out_win).splitlines())
    x, y = int(geometry["X"]) + 88 + 56, int(geometry["Y"]) + 8 + 12
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True)


def check_job(doc, expected, what):
    check(pdf_title(doc) == "Evalutions-Liste", "%s: the document is titled Evalutions-Liste" % what)
    lines = pdf_lines(doc)
    check(lines == expected, "%s prints the header and the due entries in order: %r" % (what, lines[:8]))


def start_and_list(base, name, model, display, cups_dir, what):
    """Starts the program on a data file for model, lists WS 2011 and gives the output window the
    focus. Returns (process, environment, main window, output window); the windows are None when
    they did not come up, and the process is ended when the main window did not."""
    proc, env = start_program(prepare(base, name, model), display, os.path.join(cups_dir, "cups.sock"))
    main_win = find_window(env, "Brenwick Semtaro 1.0")
    if not check(main_win is not None and focus(env, main_win), "the main window appears with the focus (%s)" % what):
        proc.kill()
        print(proc.communicate()[0].decode("utf-8", "replace")[-4000:])
        return proc, env, None, None
    select_ws_2011_and_list(env)
    out_win = find_window(env, "Ausgabe")
    if not check(out_win is not None and focus(env, out_win),
                 "\"Semester auflisten\" opens the output window \"Ausgabe\" with the focus (%s)" % what):
        out_win = None
    return proc, env, main_win, out_win


def run_with_printer(base, display, cups_dir):
    """List WS 2011, print twice, type a line into the view and print again."""
    spool = os.path.join(cups_dir, "spool")
    proc, env, main_win, out_win = start_and_list(base, "run1", MODEL, display, cups_dir, "printer")
    if main_win is None:
        return
    if out_win is not None:
        if SCREENSHOT:
            subprocess.run(["import", "-window", out_win, SCREENSHOT], env=env, check=True)
        press(env, "Tab", "space")  # from OK to "Drucken"
        wait_jobs(spool, 1)
        press(env, "space")  # "Drucken" again, it keeps the focus
        jobs = wait_jobs(spool, 2)
        check(len(jobs) == 2, "two presses on \"Drucken\" give two jobs (%d)" % len(jobs))
        for number, (_, name, doc) in enumerate(jobs, 1):
            check(name == "Evalutions-Liste", "job %d is named Evalutions-Liste (%r)" % (number, name))
            check_job(doc, [HEADER] + ENTRIES, "job %d" % number)

        # Typed into the view, then printed: the typed text is part of the job.
        press(env, "Tab", "ctrl+End", "Return")  # into the view, behind the last entry
        type_text(env, "Nachtrag Kiel")
        click_drucken(env, out_win)
        jobs = wait_jobs(spool, 3)
        if check(len(jobs) == 3, "\"Drucken\" after typing gives a third job (%d)" % len(jobs)):
            check_job(jobs[2][2], [HEADER] + ENTRIES + ["Nachtrag Kiel"], "the job after typing")
        check(find_window(env, "Ausgabe", timeout=2) is not None, "the output window stays open after printing")
        focus(env, out_win)
        press(env, "shift+Tab", "Return")  # back from "Drucken" to OK, Enter presses it
        check(window_gone(env, "Ausgabe"), "OK closes the output window")
    end_program(proc, env, main_win)


def run_long_list(base, display, cups_dir):
    """150 due subjects: one job of several pages holding every entry once, in order."""
    spool = os.path.join(cups_dir, "spool")
    before = len(read_jobs(spool))
    model = [("Prof. Nr. %03d" % p, [("Fach %03d" % (p * 10 + f), "F", 2, 2011, 1) for f in range(10)])
             for p in range(15)]
    entries = ["Prof. Nr. %03d in Fach %03d (F)" % (p, p * 10 + f) for p in range(15) for f in range(10)]
    proc, env, main_win, out_win = start_and_list(base, "run-long", model, display, cups_dir, "150 subjects")
    if main_win is None:
        return
    if out_win is not None:
        press(env, "Tab", "space")
        jobs = wait_jobs(spool, before + 1)[before:]
        if check(len(jobs) == 1, "150 entries print as one job (%d)" % len(jobs)):
            check(pdf_pages(jobs[0][2]) > 1, "the job has several pages (%d)" % pdf_pages(jobs[0][2]))
            check_job(jobs[0][2], [HEADER] + entries, "the long job")
        focus(env, out_win)
        press(env, "shift+Tab", "Return")
        window_gone(env, "Ausgabe")
    end_program(proc, env, main_win)


def run_without_printer(base, display, nocups_dir):
    """No default printer: the error box with its text, nothing printed, the program goes on."""
    proc, env, main_win, out_win = start_and_list(base, "run2", MODEL, display, nocups_dir, "no printer")
    if main_win is None:
        return
    if out_win is None:
        end_program(proc, env, main_win)
        return
    press(env, "Tab", "space")
    box = find_window(env, "Semtaro")
    check(box is not None, "\"Drucken\" without a default printer shows the error box \"Semtaro\"")
    if box is not None:
        focus(env, box)
        press(env, "ctrl+c")  # a message box copies its text
        text = clipboard(env)
        check(text is not None and "Zur Zeit ist kein Standard-Drucker gewählt." in text,
              "the box reads \"Zur Zeit ist kein Standard-Drucker gewählt.\" (%r)" % text)
    press(env, "Return")
    check(window_gone(env, "Semtaro"), "the error box closes on Enter")
    check(find_window(env, "Ausgabe", timeout=3) is not None, "the output window stays open after the error")
    focus(env, out_win)
    press(env, "shift+Tab", "Return")  # from "Drucken" back to OK
    check(window_gone(env, "Ausgabe"), "the output window closes after the error")
    check(proc.poll() is None, "the program goes on after the error")
    check(len(read_jobs(os.path.join(nocups_dir, "spool"))) == 0, "nothing is printed without a default printer")
    end_program(proc, env, main_win)


def prepare(base, name, model):
    """A directory with the program and a data file for model."""
    work = os.path.join(base, name)
    os.mkdir(work)
    shutil.copy2(PROGRAM, work)
    write_options(os.path.join(work, "options.dat"), model)
    return work


def main():
    skip_without_x()
    base = tempfile.mkdtemp(prefix="semtaro-print-e2e-")
    xvfb, display = start_xvfb()
    cups_dir = os.path.join(base, "cups")
    nocups_dir = os.path.join(base, "nocups")
    try:
        owner = ["--owner", str(os.getpid())]  # the servers end with this script, also on a crash
        subprocess.run([CUPS_SCRIPT, "start", cups_dir, *owner], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([CUPS_SCRIPT, "start", nocups_dir, "--no-printer", *owner], check=True,
                       stdout=subprocess.DEVNULL)
        run_with_printer(base, display, cups_dir)
        run_long_list(base, display, cups_dir)
        run_without_printer(base, display, nocups_dir)
    finally:
        subprocess.run([CUPS_SCRIPT, "stop", cups_dir])
        subprocess.run([CUPS_SCRIPT, "stop", nocups_dir])
        stop_xvfb(xvfb)
        shutil.rmtree(base, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
