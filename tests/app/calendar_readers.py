# SPDX-License-Identifier: GPL-3.0-or-later
"""The calendar of "semtaro kalender" as real readers take it.

python3-icalendar parses every export, and khal (Debian's) imports it into a calendar of this test's
own (a temporary configuration and vdir) and lists each event on its semester's first day; a second
export imported over the first leaves the same number of events, since each keeps its UID.
Exit code 77: a reader is missing (scripts/setup --test installs both)."""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    # Debian's package is for Debian's Python; a Python of another install (pyenv, say) lacks it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("python3-icalendar is not installed")
    sys.exit(77)

SEMTARO = os.path.abspath(sys.argv[1])
KHAL = shutil.which("khal", path="/usr/bin:/bin")
if not KHAL:
    print("khal is not installed")
    sys.exit(77)

PLAN = (
    "Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall\n"
    "Prof. Jürgen Müller;Analysis;AN;SS;2027;2\n"
    "Prof. Jürgen Müller;Statistik;;WS;2027;3\n"
    "Dr. Anna Schön-Überlänge mit einem sehr langen Namen;Lineare Algebra, Teil 1; LA1;SS;2027;1\n"
    "Weber;Logik;LO;WS;2026;4\n"
)
ADDED = "Neu;Physik;PH;SS;2027;1\n"


def run(args, cwd, env, check=True):
    done = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=120)
    if check and done.returncode != 0:
        sys.exit(f"{args} ended with {done.returncode}:\n{done.stdout}{done.stderr}")
    return done


def expected_events(folder, env):
    """(date, summary) of every due evaluation, from the program's own list of each semester."""
    events = []
    year, summer = 2027, True
    for _ in range(6):
        semester = "SS" if summer else "WS"
        csv = run([SEMTARO, "liste", semester, str(year), "--csv", "-", "--datei", "options.dat"], folder, env)
        day = datetime.date(year, 4, 1) if summer else datetime.date(year, 10, 1)
        for row in csv.stdout.lstrip("\ufeff").splitlines()[1:]:
            prof, fach, kuerzel, _ = row.split(";")
            fach = fach.strip('"')
            subject = f"{fach} ({kuerzel})" if kuerzel else fach
            events.append((day, f"Evaluation: {subject} – {prof}"))
        if not summer:
            year += 1
        summer = not summer
    return sorted(events)


def parse(path):
    with open(path, "rb") as f:
        raw = f.read()
    for line in raw.split(b"\r\n"):
        assert len(line) <= 75, line
    assert b"\n" not in raw.replace(b"\r\n", b""), "a line ends without CR"
    calendar = icalendar.Calendar.from_ical(raw)
    assert str(calendar["VERSION"]) == "2.0"
    assert calendar.get("PRODID")
    found = []
    for event in calendar.walk("VEVENT"):
        start = event.decoded("DTSTART")
        end = event.decoded("DTEND")
        assert isinstance(start, datetime.date) and not isinstance(start, datetime.datetime), start
        assert end == start + datetime.timedelta(days=1), (start, end)
        assert str(event["TRANSP"]) == "TRANSPARENT"
        assert event.decoded("DTSTAMP").tzinfo is not None
        found.append((start, str(event["SUMMARY"]), str(event["UID"]), str(event["DESCRIPTION"])))
    return found


def khal_env(root):
    config = os.path.join(root, "khal.conf")
    vdir = os.path.join(root, "vdir", "semtaro")
    os.makedirs(vdir)
    with open(config, "w") as f:
        f.write(
            "[calendars]\n[[semtaro]]\npath = %s\ntype = calendar\n"
            "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n"
            "datetimeformat = %%Y-%%m-%%d %%H:%%M\nlongdatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
            "[default]\ndefault_calendar = semtaro\n[sqlite]\npath = %s\n"
            % (vdir, os.path.join(root, "khal.db"))
        )
    return config, vdir


def khal_events(config, env):
    listed = run([KHAL, "-c", config, "list", "--format", "{start-date}|{title}", "2026-01-01", "4000d"], None, env)
    events = []
    for line in listed.stdout.splitlines():
        if "|" in line:
            day, title = line.split("|", 1)
            events.append((datetime.date.fromisoformat(day), title))
    return sorted(events)


def main():
    with tempfile.TemporaryDirectory() as folder:
        env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
               "XDG_CONFIG_DIRS": os.path.join(folder, "xdg"), "LANG": "C.UTF-8"}
        with open(os.path.join(folder, "plan.csv"), "w", encoding="utf-8") as f:
            f.write(PLAN)
        run([SEMTARO, "import", "plan.csv", "--datei", "options.dat"], folder, env)
        run([SEMTARO, "kalender", "first.ics", "SS", "2027", "6", "--datei", "options.dat"], folder, env)
        expected = expected_events(folder, env)

        first = parse(os.path.join(folder, "first.ics"))
        assert sorted((d, s) for d, s, _, _ in first) == expected, (first, expected)
        assert len({u for _, _, u, _ in first}) == len(first), "a UID given twice"
        assert any("Intervall: 2 Semester" in d and "Erste Evaluation: SS 2027" in d for _, _, _, d in first)
        print(f"python3-icalendar: {len(first)} events parsed, as the lists of 6 semesters name them")

        config, vdir = khal_env(os.path.join(folder, "khal"))
        khal = dict(env, XDG_DATA_HOME=os.path.join(folder, "khal-data"))
        run([KHAL, "-c", config, "import", "--batch", "-a", "semtaro", "first.ics"], folder, khal)
        listed = khal_events(config, khal)
        assert listed == expected, (listed, expected)
        print(f"khal: {len(listed)} events listed on their days, e.g. {listed[0][0]} {listed[0][1]}")

        # Another professor added, exported again and imported over the first: the old events are
        # replaced, not doubled, and the new ones join them.
        with open(os.path.join(folder, "more.csv"), "w", encoding="utf-8") as f:
            f.write(PLAN.splitlines()[0] + "\n" + ADDED)
        run([SEMTARO, "import", "more.csv", "--datei", "options.dat"], folder, env)
        run([SEMTARO, "kalender", "second.ics", "SS", "2027", "6", "--datei", "options.dat"], folder, env)
        second = parse(os.path.join(folder, "second.ics"))
        assert {u for _, _, u, _ in first} <= {u for _, _, u, _ in second}, "a UID changed"
        run([KHAL, "-c", config, "import", "--batch", "-a", "semtaro", "second.ics"], folder, khal)
        again = khal_events(config, khal)
        assert again == expected_events(folder, env), again
        assert len(os.listdir(vdir)) == len(second), (len(os.listdir(vdir)), len(second))
        # The same export imported once more changes nothing.
        run([KHAL, "-c", config, "import", "--batch", "-a", "semtaro", "second.ics"], folder, khal)
        assert khal_events(config, khal) == again
        print(f"khal: {len(first)} events, then {len(again)} after a second export with 6 more; "
              f"{len(os.listdir(vdir))} files in the vdir")


main()
