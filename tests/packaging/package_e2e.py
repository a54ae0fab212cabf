#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the Debian package: built once, listed, unpacked, and started under Xvfb.

Usage: package_e2e.py CPACK CPACK_CONFIG APP_ID SIZE...

CPACK and CPACK_CONFIG make the package (cpack -G DEB) into a temporary folder. Its files must be
exactly the program, the menu entry, the metadata, the icon as SVG and as PNG in each SIZE (each PNG
of that size), the install's marker, the manual page, and in /usr/share/doc/semtaro the copyright
(Debian's machine-readable format, GPL-3+) and the changelog (compressed without name or time, its
newest entry naming the package's version and maintainer); its dependencies must name the packages
of the libraries the program links (found by dpkg-shlibdeps). lintian reports no error and no
warning on it. Unpacked with dpkg-deb -x into a temporary root, the program
runs from its installed place: it reads the data file from the user's data folder (a damaged one
there shows the load error box "Semtaro" first), holds its lock there, opens its main window and
ends with "Beenden", writing nothing beside the executable. Exit code 77 (skipped) when Xvfb,
xdotool, dpkg-deb, dpkg-shlibdeps, dpkg-parsechangelog or lintian is missing: scripts/setup --test
installs them.
"""
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from e2e_support import Session, check, find_window, finish, options_bytes, skip_without, skip_without_x, \
    start_xvfb, stop_xvfb  # noqa: E402

MODEL = [("Prof. Dr. Müller", [("Analysis I", "AN1", 2, 2019, 2)])]

# The packages of the libraries the program uses: Qt's widgets and printing, CUPS (opened at run time),
# libjpeg, the C library.
LINKED_PACKAGES = ["libqt6widgets6", "libqt6printsupport6", "libcups2", "libjpeg62-turbo", "libc6"]


def expected_files(app_id, sizes):
    files = ["usr/bin/semtaro",
             "usr/share/applications/%s.desktop" % app_id,
             "usr/share/metainfo/%s.metainfo.xml" % app_id,
             "usr/share/icons/hicolor/scalable/apps/%s.svg" % app_id,
             "usr/share/semtaro/installed",
             "usr/share/man/man1/semtaro.1.gz",
             "usr/share/doc/semtaro/copyright",
             "usr/share/doc/semtaro/changelog.gz"]
    files += ["usr/share/icons/hicolor/%sx%s/apps/%s.png" % (size, size, app_id) for size in sizes]
    return sorted(files)


def packaged_files(deb):
    """The regular files in the package, as paths below its root."""
    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
    return sorted(line.split()[-1].lstrip("./") for line in listing.splitlines() if line.startswith("-"))


def png_size(path):
    """(width, height) from a PNG file's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def build_package(cpack, config, work):
    out = subprocess.run([cpack, "--config", config, "-G", "DEB", "-B", work], capture_output=True, text=True)
    print(out.stdout[-3000:] + out.stderr[-3000:], flush=True)
    debs = glob.glob(os.path.join(work, "*.deb"))
    check(out.returncode == 0 and len(debs) == 1, "cpack -G DEB makes one package")
    return debs[0] if len(debs) == 1 else None


def check_contents(deb, root, app_id, sizes):
    files = packaged_files(deb)
    expected = expected_files(app_id, sizes)
    if not check(files == expected, "the package holds exactly the program's files"):
        print("packaged: %s\nexpected: %s" % (files, expected), flush=True)
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True).stdout
    print("Depends: " + depends.strip(), flush=True)
    names = [part.strip().split()[0] for part in depends.split(",") if part.strip()]
    for package in LINKED_PACKAGES:
        check(package in names, "the package depends on %s" % package)

    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    for size in sizes:
        png = os.path.join(root, "usr/share/icons/hicolor/%sx%s/apps/%s.png" % (size, size, app_id))
        check(png_size(png) == (int(size), int(size)), "the %sx%s icon is %s pixels square" % (size, size, size))


def control_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True, text=True).stdout.strip()


def paragraphs(text):
    """The paragraphs of a Debian control-style file, each a dict of its fields (continuation lines
    joined by newlines, without their leading space)."""
    result = []
    for block in text.strip().split("\n\n"):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith(" ") and name:
                fields[name] += "\n" + line[1:]
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        result.append(fields)
    return result


def check_copyright(root):
    path = os.path.join(root, "usr/share/doc/semtaro/copyright")
    with open(path, encoding="utf-8") as f:
        parts = paragraphs(f.read())
    header = parts[0]
    check(header.get("Format") == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
          "the copyright file is in Debian's machine-readable format 1.0")
    check(header.get("Upstream-Name") == "Semtaro" and header.get("Source", "").startswith("https://"),
          "the copyright file names the program and where its source is")
    files = [p for p in parts if p.get("Files") == "*"]
    check(len(files) == 1 and re.fullmatch(r"\d{4}(-\d{4})? the Semtaro authors", files[0].get("Copyright", ""))
          and files[0].get("License") == "GPL-3+", "all files are the Semtaro authors', under GPL-3+")
    licences = [p for p in parts if "Files" not in p and p.get("License", "").startswith("GPL-3+\n")]
    check(len(licences) == 1 and "either version 3 of the License, or\n(at your option) any later version"
          in licences[0]["License"] and '"/usr/share/common-licenses/GPL-3"' in licences[0]["License"],
          "the GPL-3+ paragraph says \"or any later version\" and points to Debian's copy of the licence")


def check_changelog(deb, root, work):
    """The changelog as dpkg-parsechangelog reads it, and its compression without name or time, so
    that two builds of the package give the same bytes."""
    path = os.path.join(root, "usr/share/doc/semtaro/changelog.gz")
    with open(path, "rb") as f:
        head = f.read(10)
    check(head[:3] == b"\x1f\x8b\x08" and head[3] & 0x08 == 0 and head[4:8] == b"\0\0\0\0",
          "the changelog is gzip without a file name or a time stamp")
    plain = os.path.join(work, "changelog")
    with gzip.open(path, "rb") as f, open(plain, "wb") as out:
        out.write(f.read())
    parsed = subprocess.run(["dpkg-parsechangelog", "-l", plain], capture_output=True, text=True)
    print(parsed.stdout + parsed.stderr, flush=True)
    if not check(parsed.returncode == 0 and not parsed.stderr, "dpkg-parsechangelog reads the changelog, no warning"):
        return
    fields = paragraphs(parsed.stdout)[0]
    check(fields.get("Source") == "semtaro" and fields.get("Version") == control_field(deb, "Version"),
          "the changelog's newest entry is of this package and its version")
    check(fields.get("Maintainer") == control_field(deb, "Maintainer"),
          "the changelog's newest entry is signed by the package's maintainer")
    check(fields.get("Distribution") not in (None, "", "UNRELEASED") and fields.get("Urgency"),
          "the changelog's newest entry names a distribution and an urgency")


def check_lintian(deb):
    out = subprocess.run(["lintian", "--fail-on", "error,warning", "--info", deb], capture_output=True, text=True)
    print(out.stdout + out.stderr, flush=True)
    check(out.returncode == 0, "lintian reports no error and no warning on the package")


def run_installed(root, xvfb, display, work):
    """Starts the unpacked program. Session copies the program it is given into a folder of its own;
    it is given a launcher that runs the unpacked program in its place, so that the program sees its
    installed surroundings."""
    launcher = os.path.join(work, "launcher")
    with open(launcher, "w") as f:
        f.write('#!/bin/sh\nexec "%s" "$@"\n' % os.path.join(root, "usr/bin/semtaro"))
    os.chmod(launcher, 0o755)
    data_home = os.path.join(work, "data-home")
    user_folder = os.path.join(data_home, "Semtaro")
    os.makedirs(user_folder)
    damaged = options_bytes(MODEL)[:-5]
    with open(os.path.join(user_folder, "options.dat"), "wb") as f:
        f.write(damaged)

    with Session(launcher, xvfb, display, extra_env={"XDG_DATA_HOME": data_home}) as s:
        box = find_window(s.env, "Semtaro", timeout=60.0)
        if check(box is not None, "the installed program reads the data file in the user's data folder: "
                                  "its load error shows in the box \"Semtaro\""):
            check(os.path.isfile(os.path.join(user_folder, "options.dat.lock")),
                  "the lock lies in the user's data folder")
            s.close_box(box)
        window = s.main_window()
        if window is None:
            return
        s.quit_with_beenden(window)
        kept = sorted(os.listdir(user_folder))
        check(len(kept) == 2 and kept[0] == "options.dat" and kept[1].startswith("options.dat.damaged-"),
              "the user's data folder keeps the file and a copy of it, no lock: %s" % kept)
        check(os.listdir(os.path.join(root, "usr/bin")) == ["semtaro"], "nothing is written beside the executable")


def main():
    skip_without_x()
    skip_without("dpkg-deb", "dpkg-shlibdeps", "dpkg-parsechangelog", "lintian")
    cpack, config, app_id, sizes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    work = tempfile.mkdtemp(prefix="semtaro-package-")
    try:
        deb = build_package(cpack, config, os.path.join(work, "package"))
        if deb is None:
            return finish()
        root = os.path.join(work, "root")
        check_contents(deb, root, app_id, sizes)
        check_copyright(root)
        check_changelog(deb, root, work)
        check_lintian(deb)
        xvfb, display = start_xvfb()
        try:
            run_installed(root, xvfb, display, work)
        finally:
            stop_xvfb(xvfb)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
