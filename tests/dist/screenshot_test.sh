#!/usr/bin/env bash
# make screenshot gives the same picture every time: two shots of the
# program's window, taken side by side as the README's picture is taken,
# are the same bytes.
#   screenshot_test.sh SCREENSHOT_SCRIPT PROGRAM
set -euo pipefail
script=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shot in one two; do
    "$script" "$program" "$work/$shot.png" 350 580 450 580 >"$work/$shot.log" 2>&1 &
done
status=0
for job in $(jobs -p); do wait "$job" || status=$?; done
[[ $status == 77 ]] && { cat "$work/one.log"; exit 77; }
[[ $status == 0 ]] || { echo "FAIL: a shot failed:"; cat "$work"/*.log; exit 1; }
cmp "$work/one.png" "$work/two.png" ||
    { echo "FAIL: two shots differ in $(compare -metric AE "$work/one.png" "$work/two.png" null: 2>&1) pixels"; exit 1; }
echo "PASS: two shots are the same bytes"
