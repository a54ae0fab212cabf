#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a validator (desktop-file-validate, appstreamcli validate) on the files it is given. Exit code
# 77 marks the test skipped when the validator is missing (scripts/setup --test installs it). An error
# or a warning fails the test; hints and infos are shown and pass. With --silent first, any output at
# all fails: desktop-file-validate prints only what is wrong, hints included.
silent=false
if [ "$1" = --silent ]; then
    silent=true
    shift
fi
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not installed (scripts/setup --test installs it)"
    exit 77
fi
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
[ $status -eq 0 ] || exit $status
if $silent && [ -n "$out" ]; then
    echo "FAIL: $tool prints something"
    exit 1
fi
if printf '%s\n' "$out" | grep -Eq '(^[EW]: |: (error|warning): )'; then
    echo "FAIL: $tool reports errors or warnings"
    exit 1
fi
