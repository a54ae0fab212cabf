#!/usr/bin/env python3
"""End-to-end test of "Semester auflisten" and "Drucken": the real program under Xvfb, driven by
real key presses (xdotool), printing into a private CUPS server started here.

Usage: print_e2e.py PROGRAM PRIVATE_CUPS_SCRIPT [SCREENSHOT.png]

The program is copied into a temporary directory beside a prepared options.dat (it reads the file
from its own directory). A screenshot of the output window is written when a path is given.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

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

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)
    return cond


def counted(text):
    raw = text.encode("cp1252")
    return struct.pack("<i", len(raw)) + raw


def write_options(path):
    data = struct.pack("<i", len(MODEL))
    for name, faecher in MODEL:
        data += counted(name) + struct.pack("<i", len(faecher))
        for fname, kuerzel, sem, jahr, interval in faecher:
            data += counted(fname) + counted(kuerzel) + struct.pack("<iii", sem, jahr, interval)
    with open(path, "wb") as f:
        f.write(data)


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def key(env, *keys):
    for k in keys:
        subprocess.run(["xdotool", "key", k], env=env, check=True)
        time.sleep(0.15)


def wait_window(env, title, timeout=20.0, visible=True):
    """Id of a visible window with exactly this title, or None after the timeout."""
    end = time.time() + timeout
    while time.time() < end:
        args = ["search", "--onlyvisible", "--name", "^%s$" % title] if visible else \
            ["search", "--name", "^%s$" % title]
        out = xdo(env, *args)
        if out:
            return out.split()[-1]
        time.sleep(0.2)
    return None


def wait_focus(env, window, timeout=10.0):
    """Gives the window the keyboard focus, as a window manager would when it comes up (Xvfb has
    none), and waits until it has it, so that key presses reach it."""
    end = time.time() + timeout
    while time.time() < end:
        xdo(env, "windowfocus", window)
        if xdo(env, "getwindowfocus") == window:
            time.sleep(0.2)
            return True
        time.sleep(0.1)
    return False


def wait_gone(env, title, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if not xdo(env, "search", "--onlyvisible", "--name", "^%s$" % title):
            return True
        time.sleep(0.2)
    return False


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


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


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
    key(env, "Tab", "Tab", "Tab", "Tab", "Tab")  # the professor list, then "Semester auflisten", Jahr
    key(env, "ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "80", "2011"], env=env, check=True)
    key(env, "Tab", "Tab", "Tab")  # Beenden, Über das Programm..., Quartal
    key(env, "End")  # "WS", the last item
    key(env, "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")  # back to "Semester auflisten"
    key(env, "space")


def end_program(proc, env, main_win):
    """From "Semester auflisten", which kept the focus in the main window: to "Beenden", press it."""
    wait_focus(env, main_win)
    key(env, "Tab", "Tab", "space")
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


def main():
    missing = [tool for tool in ("Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        sys.exit(77)
    base = tempfile.mkdtemp(prefix="semtaro-print-e2e-")
    xvfb, display = start_xvfb()
    cups_dir = os.path.join(base, "cups")
    nocups_dir = os.path.join(base, "nocups")
    try:
        owner = ["--owner", str(os.getpid())]  # the servers end with this script, also on a crash
        subprocess.run([CUPS_SCRIPT, "start", cups_dir, *owner], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([CUPS_SCRIPT, "start", nocups_dir, "--no-printer", *owner], check=True,
                       stdout=subprocess.DEVNULL)
        spool = os.path.join(cups_dir, "spool")

        # With the default printer: list, print twice.
        work = os.path.join(base, "run1")
        os.mkdir(work)
        shutil.copy2(PROGRAM, work)
        write_options(os.path.join(work, "options.dat"))
        proc, env = start_program(work, display, os.path.join(cups_dir, "cups.sock"))
        main_win = wait_window(env, "Brenwick Semtaro 1.0")
        check(main_win is not None, "the main window appears")
        if main_win is None:
            proc.kill()
            print(proc.communicate()[0].decode("utf-8", "replace")[-4000:])
            return
        check(wait_focus(env, main_win), "the main window has the keyboard focus")
        select_ws_2011_and_list(env)
        out_win = wait_window(env, "Ausgabe")
        check(out_win is not None, "\"Semester auflisten\" opens the output window \"Ausgabe\"")
        if out_win is not None:
            check(wait_focus(env, out_win), "the output window has the keyboard focus")
            time.sleep(0.3)
            if SCREENSHOT:
                subprocess.run(["import", "-window", out_win, SCREENSHOT], env=env, check=True)
            key(env, "Tab", "space")  # from OK to "Drucken"
            wait_jobs(spool, 1)
            key(env, "space")  # "Drucken" again, it keeps the focus
            jobs = wait_jobs(spool, 2)
            check(len(jobs) == 2, "two presses on \"Drucken\" give two jobs (%d)" % len(jobs))
            for number, (job_id, name, doc) in enumerate(jobs, 1):
                check(name == "Evalutions-Liste", "job %d is named Evalutions-Liste (%r)" % (number, name))
                check(pdf_title(doc) == "Evalutions-Liste", "job %d's document is titled Evalutions-Liste" % number)
                lines = pdf_lines(doc)
                check(lines == [HEADER] + ENTRIES, "job %d prints the header and the due entries: %r" % (number, lines))
            check(wait_window(env, "Ausgabe", timeout=2) is not None, "the output window stays open after printing")
            key(env, "shift+Tab", "Return")  # Enter on the focused OK button
            check(wait_gone(env, "Ausgabe"), "OK closes the output window")
        end_program(proc, env, main_win)

        # Without a default printer: the error box, and the program goes on.
        work = os.path.join(base, "run2")
        os.mkdir(work)
        shutil.copy2(PROGRAM, work)
        write_options(os.path.join(work, "options.dat"))
        proc, env = start_program(work, display, os.path.join(nocups_dir, "cups.sock"))
        main_win = wait_window(env, "Brenwick Semtaro 1.0")
        check(main_win is not None and wait_focus(env, main_win), "the main window appears (no printer)")
        select_ws_2011_and_list(env)
        out_win = wait_window(env, "Ausgabe")
        check(out_win is not None and wait_focus(env, out_win), "the output window appears (no printer)")
        time.sleep(0.3)
        key(env, "Tab", "space")
        box = wait_window(env, "Semtaro")
        check(box is not None, "\"Drucken\" without a default printer shows the error box \"Semtaro\"")
        if box is not None:
            wait_focus(env, box)
        key(env, "Return")
        check(wait_gone(env, "Semtaro"), "the error box closes on Enter")
        check(wait_window(env, "Ausgabe", timeout=3) is not None, "the output window stays open after the error")
        wait_focus(env, out_win)
        key(env, "shift+Tab", "Return")  # from "Drucken" back to OK
        check(wait_gone(env, "Ausgabe"), "the output window closes after the error")
        check(proc.poll() is None, "the program goes on after the error")
        check(len(read_jobs(os.path.join(nocups_dir, "spool"))) == 0, "nothing is printed without a default printer")
        end_program(proc, env, main_win)
    finally:
        subprocess.run([CUPS_SCRIPT, "stop", cups_dir])
        subprocess.run([CUPS_SCRIPT, "stop", nocups_dir])
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(base, ignore_errors=True)

    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
