#!/usr/bin/env python3
"""End-to-end test of the Debian package: built once, listed, unpacked, and started under Xvfb.

Usage: package_e2e.py CPACK CPACK_CONFIG APP_ID SIZE...

CPACK and CPACK_CONFIG make the package (cpack -G DEB) into a temporary folder. Its files must be
exactly the program, the menu entry, the metadata, the icon as SVG and as PNG in each SIZE (each PNG
of that size), and the install's marker; its dependencies must name the packages of the libraries the
program links (found by dpkg-shlibdeps). Unpacked with dpkg-deb -x into a temporary root, the program
runs from its installed place: it reads the data file from the user's data folder (a damaged one
there shows the load error box "Semtaro" first), holds its lock there, opens its main window and
ends with "Beenden", writing nothing beside the executable. Exit code 77 (skipped) when Xvfb,
xdotool, dpkg-deb or dpkg-shlibdeps is missing: scripts/setup --test installs them.
"""
import glob
import os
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
             "usr/share/man/man1/semtaro.1.gz"]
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
    skip_without("dpkg-deb", "dpkg-shlibdeps")
    cpack, config, app_id, sizes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    work = tempfile.mkdtemp(prefix="semtaro-package-")
    try:
        deb = build_package(cpack, config, os.path.join(work, "package"))
        if deb is None:
            return finish()
        root = os.path.join(work, "root")
        check_contents(deb, root, app_id, sizes)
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
