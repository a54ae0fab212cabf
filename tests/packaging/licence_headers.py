#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of the tree names its licence in its first lines (after a "#!" line), and the
licence's text lies at the root. Build folders and generated pictures are not sources.

    licence_headers.py SOURCE_DIR
"""
import pathlib
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
SUFFIXES = {".cpp", ".h", ".py", ".sh", ".cmake"}
NAMES = {"CMakeLists.txt"}
SCRIPTS = {"scripts/run", "scripts/setup", "scripts/test", ".ci/run"}


def sources(root):
    for path in root.rglob("*"):
        relative = path.relative_to(root)
        if relative.parts[0].startswith("build") or relative.parts[0] == ".git" or not path.is_file():
            continue
        if path.suffix in SUFFIXES or path.name in NAMES or relative.as_posix() in SCRIPTS:
            yield relative


def main():
    root = pathlib.Path(sys.argv[1])
    missing = []
    count = 0
    for relative in sorted(sources(root)):
        count += 1
        head = (root / relative).read_text(encoding="utf-8", errors="replace").splitlines()[:2]
        if not any(line.endswith(TAG) for line in head):
            missing.append(relative.as_posix())
    licence = root / "LICENSE"
    if not licence.is_file() or "GNU GENERAL PUBLIC LICENSE" not in licence.read_text(encoding="utf-8"):
        print("LICENSE is missing or is not the GPL's text")
        return 1
    for name in missing:
        print(f"{name}: no line \"{TAG}\" at its head")
    print(f"{count} source files, {len(missing)} without the licence line")
    return 1 if missing or count < 100 else 0


if __name__ == "__main__":
    sys.exit(main())
