#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the data file's lock on a drive that two machines share.

Usage: shared_drive_e2e.py PROGRAM LOCK_HOLDER

A file server of the test's own (sshd) is mounted by two machines, hostA and hostB (sshfs, each in a
UTS namespace of that name: tests/support/shared_drive.py). The real program runs on them: its
window (Qt's offscreen platform: only its lock matters here) from a program folder on the drive, its
import with --datei through the other machine's mount. LOCK_HOLDER is tst_datafilelock, whose
"--hold-lock FOLDER [command]" holds a lock and renews it on request.

- A window on hostA holds the lock: an import on hostB is refused at once with exit code 1, naming
  the machine, the user and the time the window started.
- The window renews its lease: a lock stamp set back on the server comes back to the present, and the
  lock is not taken over.
- The window killed with SIGKILL: its lock is not taken over while fresh; once its stamp is older
  than the lease (set back on the server, as touch -d there), hostB's import takes it over and
  removes an old clock file that a start killed while reading the server's clock left behind.
- A holder whose lock was taken over while it stood still (SIGSTOP, as a machine asleep) finds out
  at its next renewal, and learns who holds it now.
- A command waits for another command's lock: up to 10 seconds, then it gives up with exit code 1.
  Two imports started together from the two machines (and twice on one local folder) both succeed,
  20 times each.
- A lock left in a folder that may not be written (read-only on the server): the import is not
  refused as "läuft bereits"; it says that the file cannot be saved there.

Exit code 77 (skipped) where no shared drive can be made (no root, FUSE or unshare).
"""
import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from e2e_support import check, finish, options_bytes, wait_for  # noqa: E402
from shared_drive import SharedDrive, skip_unless_possible  # noqa: E402

MODEL = [("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)])]
HEADER = "Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall\n"
REFUSED = 1
HELD = "0"  # TDataFileLock::Held, as --hold-lock prints it

PROGRAM = os.path.abspath(sys.argv[1])
HOLDER = os.path.abspath(sys.argv[2])
ENV = {"PATH": "/usr/bin:/bin", "HOME": tempfile.mkdtemp(prefix="semtaro-shared-home-"),
       "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen"}
for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TZ"):
    if name in os.environ:
        ENV[name] = os.environ[name]


def plan_file(path, prof, subject):
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER + "%s;%s;X%s;WS;2026;2\n" % (prof, subject, subject[:2]))


def data_has(path, *names):
    with open(path, "rb") as f:
        data = f.read()
    return all(name.encode("cp1252") in data for name in names)


def prepare(drive, folder):
    """A program folder on the drive with the program and a data file; its path on the server."""
    server = drive.server_path(folder)
    os.makedirs(server)
    shutil.copy2(PROGRAM, os.path.join(server, "semtaro"))
    with open(os.path.join(server, "options.dat"), "wb") as f:
        f.write(options_bytes(MODEL))
    return server


def start_window(drive, host, folder):
    """The program's window on machine host, started from the program folder on host's mount."""
    machine = "a" if host == "hostA" else "b"
    return drive.start_on(host, [drive.path(machine, folder, "semtaro")], cwd=ENV["HOME"], env=ENV,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def import_on(drive, host, folder, csv, timeout=60):
    """semtaro import on machine host into the data file of folder, through host's mount."""
    machine = "a" if host == "hostA" else "b"
    return drive.run_on(host, [PROGRAM, "import", csv, "--datei", drive.path(machine, folder, "options.dat")],
                        cwd=ENV["HOME"], env=ENV, capture_output=True, text=True, timeout=timeout)


def stop(proc):
    if proc.poll() is None:
        proc.kill()
    proc.wait()


def minutes_around(start, end):
    """The local times "HH:MM" from start to end (seconds since the epoch)."""
    times = set()
    t = start
    while t <= end + 60:
        times.add(datetime.datetime.fromtimestamp(min(t, end)).strftime("%H:%M"))
        t += 60
    return times


def window_holds_and_renews(drive):
    print("== a window on hostA holds the lock, an import on hostB is refused", flush=True)
    server = prepare(drive, "prog")
    lock = os.path.join(server, "options.dat.lock")
    csv = os.path.join(ENV["HOME"], "plan.csv")
    plan_file(csv, "Prof. Dr. Weber", "Datenbanken")
    before = open(os.path.join(server, "options.dat"), "rb").read()
    started = time.time()
    window = start_window(drive, "hostA", "prog")
    try:
        if not check(wait_for(lambda: os.path.exists(lock), 30), "the window on hostA takes the lock"):
            return
        up = time.time()
        t0 = time.monotonic()
        done = import_on(drive, "hostB", "prog", csv)
        took = time.monotonic() - t0
        print("import on hostB: %d %r" % (done.returncode, done.stderr), flush=True)
        check(done.returncode == REFUSED, "the import is refused with exit code 1 (got %d)" % done.returncode)
        check(took < 5, "a window's lock is not waited for (%.1f s)" % took)
        named = ["/prog/options.dat“ auf dem Rechner „hostA“ (Benutzer root, seit %s)." % hhmm
                 for hhmm in minutes_around(started, up)]
        check(any(n in done.stderr for n in named), "the refusal names the machine, the user and since when")
        check(open(os.path.join(server, "options.dat"), "rb").read() == before, "the data file is unchanged")

        print("== the window renews its lease", flush=True)
        drive.set_stamp("prog/options.dat.lock", seconds_back=200)
        check(time.time() - drive.stamp("prog/options.dat.lock") > 150, "the lock's stamp is set back on the server")
        check(wait_for(lambda: time.time() - drive.stamp("prog/options.dat.lock") < 30, 40),
              "the window renews the lock within its renewal time, by the server's clock")
        done = import_on(drive, "hostB", "prog", csv)
        check(done.returncode == REFUSED, "a lock still renewed is not taken over (exit %d)" % done.returncode)

        print("== the window killed with SIGKILL", flush=True)
        os.kill(window.pid, signal.SIGKILL)
        window.wait()
        check(os.path.exists(lock), "the killed window leaves its lock behind")
        done = import_on(drive, "hostB", "prog", csv)
        check(done.returncode == REFUSED and "„hostA“" in done.stderr,
              "its fresh lock is not taken over from another machine (exit %d)" % done.returncode)
        drive.set_stamp("prog/options.dat.lock", seconds_back=130)
        # What a start killed while it read the server's clock leaves: the next holder removes it.
        open(os.path.join(server, "options.dat.lock.clock-4242-9f3a"), "wb").close()
        drive.set_stamp("prog/options.dat.lock.clock-4242-9f3a", seconds_back=200)
        done = import_on(drive, "hostB", "prog", csv)
        print("import on hostB: %d %r %r" % (done.returncode, done.stdout, done.stderr), flush=True)
        check(done.returncode == 0, "a lock not renewed for longer than the lease is taken over (exit %d)"
              % done.returncode)
        check(data_has(os.path.join(server, "options.dat"), "Prof. Dr. Weber", "Prof. Dr. Müller"),
              "the import is in the data file")
        check(not os.path.exists(lock), "the import leaves no lock behind")
        check(sorted(os.listdir(server)) == ["options.dat", "options.dat.versionen", "semtaro"],
              "nothing else is left in the folder, no old clock file either: %s" % sorted(os.listdir(server)))
    finally:
        stop(window)
        print("--- window output\n" + window.stdout.read().decode("utf-8", "replace"), flush=True)


def holder(drive, host, folder, kind=None):
    machine = "a" if host == "hostA" else "b"
    argv = [HOLDER, "--hold-lock", drive.path(machine, folder) + "/"] + ([kind] if kind else [])
    proc = drive.start_on(host, argv, cwd=ENV["HOME"], env=ENV, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    state = proc.stdout.readline().strip()
    return proc, state


def ask(proc, line):
    proc.stdin.write(line + "\n")
    proc.stdin.flush()
    return proc.stdout.readline().strip()


def taken_over_while_asleep(drive):
    print("== a holder that slept past its lease finds out at its next renewal", flush=True)
    server = prepare(drive, "sleep")
    sleeper, state = holder(drive, "hostA", "sleep")
    window = None
    try:
        check(state == HELD, "hostA holds the lock (state %r)" % state)
        check(ask(sleeper, "renew") == "renewed", "its renewal keeps the lock")
        sleeper.send_signal(signal.SIGSTOP)
        drive.set_stamp("sleep/options.dat.lock", seconds_back=150)
        window = start_window(drive, "hostB", "sleep")
        check(wait_for(lambda: b"\nhostB\n" in open(os.path.join(server, "options.dat.lock"), "rb").read(), 30),
              "the window on hostB takes the lock over")
        sleeper.send_signal(signal.SIGCONT)
        answer = ask(sleeper, "renew")
        print("hostA: %r" % answer, flush=True)
        check(answer.startswith("lost: ") and "auf dem Rechner „hostB“ (Benutzer root, seit " in answer,
              "hostA's renewal finds its lock lost, and names hostB")
        check(ask(sleeper, "renew").startswith("lost: "), "and stays lost")
        sleeper.stdin.close()
        sleeper.wait(timeout=20)
        check(b"\nhostB\n" in open(os.path.join(server, "options.dat.lock"), "rb").read(),
              "hostA's end leaves hostB's lock alone")
    finally:
        if sleeper.poll() is None:
            sleeper.send_signal(signal.SIGCONT)
        stop(sleeper)
        if window is not None:
            stop(window)


def command_waits_for_command(drive):
    print("== an import waits up to 10 s for another command", flush=True)
    server = prepare(drive, "wait")
    csv = os.path.join(ENV["HOME"], "wait.csv")
    plan_file(csv, "Prof. Dr. Wartend", "Statistik")
    for hold_for, refused in ((3, False), (None, True)):
        command, state = holder(drive, "hostA", "wait", "command")
        try:
            check(state == HELD, "a command on hostA holds the lock (state %r)" % state)
            t0 = time.monotonic()
            importer = drive.start_on("hostB", [PROGRAM, "import", csv, "--datei",
                                                drive.path("b", "wait", "options.dat")],
                                      cwd=ENV["HOME"], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True)
            if hold_for is not None:
                time.sleep(hold_for)
                check(importer.poll() is None, "the import waits while the other command holds the lock")
                command.stdin.close()
                command.wait(timeout=20)
            out, err = importer.communicate(timeout=60)
            took = time.monotonic() - t0
            print("import on hostB after %.1f s: %d %r" % (took, importer.returncode, err), flush=True)
            if refused:
                check(importer.returncode == REFUSED and "„hostA“" in err,
                      "a command holding the lock longer than 10 s: refused, naming hostA (exit %d)"
                      % importer.returncode)
                check(9.5 <= took < 20, "after waiting 10 s (%.1f s)" % took)
            else:
                check(importer.returncode == 0, "a command done after 3 s: the import waits and succeeds (exit %d)"
                      % importer.returncode)
                check(took >= 2.5, "it waited (%.1f s)" % took)
        finally:
            stop(command)
    check(data_has(os.path.join(server, "options.dat"), "Prof. Dr. Wartend"), "the waiting import is saved")


def imports_together(run, data_path, csvs, rounds):
    """rounds times: a fresh data file, then both imports started at once by run(i, csv); how many
    rounds had both succeed with both imports in the file."""
    good = 0
    for _ in range(rounds):
        with open(data_path, "wb") as f:
            f.write(options_bytes(MODEL))
        procs = [run(i, csv) for i, csv in enumerate(csvs)]
        results = [(p.wait(timeout=60), p.stderr.read()) for p in procs]
        for p in procs:
            p.stderr.close()
        ok = all(code == 0 for code, _ in results) and data_has(data_path, "Prof. Dr. Erster", "Prof. Dr. Zweiter")
        if not ok:
            print("round failed: %r" % (results,), flush=True)
        good += ok
    return good


def two_imports_at_once(drive):
    print("== two imports started together, 20 times on one local folder and 20 times from two machines",
          flush=True)
    csvs = [os.path.join(ENV["HOME"], "first.csv"), os.path.join(ENV["HOME"], "second.csv")]
    plan_file(csvs[0], "Prof. Dr. Erster", "Algebra")
    plan_file(csvs[1], "Prof. Dr. Zweiter", "Chemie")
    local = tempfile.mkdtemp(prefix="semtaro-shared-local-")
    try:
        data = os.path.join(local, "options.dat")
        good = imports_together(
            lambda i, csv: subprocess.Popen([PROGRAM, "import", csv, "--datei", data], cwd=ENV["HOME"], env=ENV,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE),
            data, csvs, 20)
        check(good == 20, "on one folder: both imports succeed in %d of 20 rounds" % good)
    finally:
        shutil.rmtree(local, ignore_errors=True)
    prepare(drive, "race")
    good = imports_together(
        lambda i, csv: drive.start_on(("hostA", "hostB")[i], [PROGRAM, "import", csv, "--datei",
                                                             drive.path("ab"[i], "race", "options.dat")],
                                      cwd=ENV["HOME"], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE),
        drive.server_path("race", "options.dat"), csvs, 20)
    check(good == 20, "from two machines: both imports succeed in %d of 20 rounds" % good)
    check(sorted(os.listdir(drive.server_path("race"))) == ["options.dat", "options.dat.versionen", "semtaro"],
          "no lock and no clock file are left: %s" % sorted(os.listdir(drive.server_path("race"))))


def read_only_folder(drive):
    print("== a lock left in a folder that may not be written", flush=True)
    server = prepare(drive, "ro")
    lock = os.path.join(server, "options.dat.lock")
    with open(lock, "w") as f:
        f.write("4242\nSemtaro\nhostA\n0123\nroot\n2026-01-01T10:00:00.000Z\nwindow\n99\n")
    before = open(os.path.join(server, "options.dat"), "rb").read()
    csv = os.path.join(ENV["HOME"], "ro.csv")
    plan_file(csv, "Prof. Dr. Nurlesen", "Optik")
    for seconds_back, what in ((5, "renewed moments ago"), (300, "not renewed past the lease")):
        drive.set_stamp("ro/options.dat.lock", seconds_back=seconds_back)
        subprocess.run(["mount", "--bind", server, server], check=True)
        try:
            subprocess.run(["mount", "-o", "remount,bind,ro", server], check=True)
            done = import_on(drive, "hostB", "ro", csv)
            print("import on hostB: %d %r" % (done.returncode, done.stderr), flush=True)
            check(done.returncode == 4 and "läuft bereits" not in done.stderr and
                  "kann nicht gespeichert werden" in done.stderr,
                  "a lock %s: the import runs without the lock, and says that the file cannot be saved (exit %d)"
                  % (what, done.returncode))
            listed = drive.run_on("hostB", [PROGRAM, "liste", "WS", "2026", "--datei",
                                            drive.path("b", "ro", "options.dat")],
                                  cwd=ENV["HOME"], env=ENV, capture_output=True, text=True, timeout=60)
            check(listed.returncode == 0, "the data file is read as it stands (liste, exit %d)" % listed.returncode)
        finally:
            subprocess.run(["umount", server])
    check(open(os.path.join(server, "options.dat"), "rb").read() == before, "the data file is unchanged")
    check(sorted(os.listdir(server)) == ["options.dat", "options.dat.lock", "semtaro"],
          "the left lock stays, nothing is added: %s" % sorted(os.listdir(server)))


def main():
    skip_unless_possible()
    with SharedDrive() as drive:
        for test in (window_holds_and_renews, taken_over_while_asleep, command_waits_for_command,
                     two_imports_at_once, read_only_folder):
            try:
                test(drive)
            except Exception as e:  # one broken case must not hide the others
                check(False, "%s raised %r" % (test.__name__, e))
    shutil.rmtree(ENV["HOME"], ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
