#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed of fuzz_loader that libFuzzer would not find by itself: a professor whose name is
# longer than the file reader's buffer (64 KiB), so that the load that passes such a string on in
# pieces is fuzzed too. The other seeds in seeds/ are written by hand.
# Run by hand; the seed is committed. CMakeLists.txt gives the fuzzer a -max_len above its size.
set -eu
cd "$(dirname "$0")/seeds"
python3 - <<'PY'
import struct
name = (b"Prof. Dr. Langname " * 4000)[:65600]
subject = struct.pack("<i", 2) + b"Xy" + struct.pack("<i", 0) + struct.pack("<iii", 1, 2005, 2)
with open("long-name", "wb") as f:
    f.write(struct.pack("<i", 1) + struct.pack("<i", len(name)) + name + struct.pack("<i", 1) + subject)
PY
