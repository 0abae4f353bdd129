#!/usr/bin/env bash
# Asked for its help or its version, the program prints it and ends with
# status 0, with no window system needed.
#   command_line_test.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }

out=$("$program" --help 2>&1) || fail "--help ended with $?"
[[ $out == "Usage: orvane_tree "* ]] || fail "--help printed: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not tell of --version"
out=$("$program" --version 2>&1) || fail "--version ended with $?"
[[ $out == "orvane_tree $version" ]] || fail "--version printed: $out"
# Qt's options around it change nothing.
out=$("$program" -platform xcb --version 2>&1) || fail "--version after a Qt option ended with $?"
[[ $out == "orvane_tree $version" ]] || fail "--version after a Qt option printed: $out"
echo "PASS"
