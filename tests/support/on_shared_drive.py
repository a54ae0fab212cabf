#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a test program with a shared drive made for it (shared_drive.py), and ends with its exit code.

Usage: on_shared_drive.py PROGRAM [ARGUMENTS...]

The program finds the export folder through one machine's sshfs mount in SEMTARO_SHARED_MOUNT and
as the file server itself has it in SEMTARO_SHARED_SERVER. The export's folder "full" is a tmpfs of
64 KiB on the server, a disk that the test can fill. Exit code 77 (skipped) where no shared drive can
be made.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from shared_drive import SharedDrive  # noqa: E402


def main():
    with SharedDrive(machines=("a",)) as drive:
        drive.small_tmpfs("full", 64)
        env = dict(os.environ, SEMTARO_SHARED_MOUNT=drive.path("a"), SEMTARO_SHARED_SERVER=drive.server_path())
        return subprocess.run(sys.argv[1:], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
