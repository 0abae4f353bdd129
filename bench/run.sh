#!/usr/bin/env bash
# Runs every benchmark in one go: the geometry, the drawing on the offscreen
# platform and on a real X server (Xvfb), and the start-up.
#   bench/run.sh BUILD_DIR   (a Release build)
set -euo pipefail
dir=$1

echo "== geometry and growth"
"$dir/bench/bench_growth"

echo "== drawing, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_drawing"

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
until [[ -s $work/display ]]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

echo "== drawing, X server (Xvfb)"
QT_QPA_PLATFORM=xcb "$dir/bench/bench_drawing"

echo "== start-up, X server (Xvfb)"
unset QT_QPA_PLATFORM
"$dir/bench/bench_startup" "$dir/ui/orvane_tree" "$dir/bench/bench_minimal_window"
