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

echo "== a very long pause text, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_long_text"

source "$(dirname "$0")/../scripts/xsession.sh"
start_x 3840x2160 # room for the window of 3840 x 2160 of the paper benchmark

echo "== drawing, X server (Xvfb)"
QT_QPA_PLATFORM=xcb "$dir/bench/bench_drawing"

echo "== the paper against its floor, presses through the X server (Xvfb)"
"$dir/bench/bench_paper"

echo "== start-up, X server (Xvfb)"
"$dir/bench/bench_startup" "$dir/ui/orvane_tree" "$dir/bench/bench_minimal_window"
