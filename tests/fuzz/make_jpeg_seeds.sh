#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the small JPEG seeds of fuzz_jpeg in jpeg_seeds/ beside this script: a grey baseline
# picture and a colour progressive one with restart markers, so the fuzzer starts from both kinds
# of scan and from markers it would take long to find. The About box's picture is added to the seeds by the build.
# Needs cjpeg (libjpeg-turbo-progs); run by hand, the seeds are committed.
set -eu
cd "$(dirname "$0")/jpeg_seeds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import sys
tmp = sys.argv[1]
with open(tmp + "/grey.pgm", "wb") as f:
    f.write(b"P5 12 10 255\n" + bytes((x * 20 + y * 5) % 256 for y in range(10) for x in range(12)))
with open(tmp + "/colour.ppm", "wb") as f:
    f.write(b"P6 20 14 255\n" + bytes(c for y in range(14) for x in range(20)
                                      for c in ((x * 12) % 256, (y * 18) % 256, 200 if (x + y) % 2 else 40)))
PY
cjpeg -quality 75 -baseline "$tmp/grey.pgm" > grey-baseline.jpg
cjpeg -quality 85 -progressive -restart 1 "$tmp/colour.ppm" > colour-progressive.jpg
