#!/usr/bin/env bash
# Asked for its help or its version, the program prints it and ends with
# status 0, with no window system needed. A Windows program runs under its
# emulator (Wine), and prints Windows' line ends.
#   command_line_test.sh VERSION [EMULATOR...] PROGRAM
set -euo pipefail
version=$1
shift
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
run() { "$@" 2>&1 | tr -d '\r'; return "${PIPESTATUS[0]}"; }

out=$(run "$@" --help) || fail "--help ended with $?"
[[ $out == "Usage: orvane_tree "* ]] || fail "--help printed: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not tell of --version"
grep -q 'QT_SCALE_FACTOR' <<<"$out" || fail "--help does not tell of the environment"
out=$(run "$@" --version) || fail "--version ended with $?"
[[ $out == "orvane_tree $version" ]] || fail "--version printed: $out"
# Qt's options around it change nothing.
out=$(run "$@" -platform offscreen --version) || fail "--version after a Qt option ended with $?"
[[ $out == "orvane_tree $version" ]] || fail "--version after a Qt option printed: $out"
echo "PASS"
