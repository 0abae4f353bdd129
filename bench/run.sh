#!/usr/bin/env bash
# Runs every benchmark in one go: the geometry, the drawing on the offscreen
# platform and on a real X server (Xvfb), the start-up, the pace of the
# Windows program under Wine set against Linux, and the drawing on Wayland
# (weston inside the X server) set against X11.
#   bench/run.sh BUILD_DIR [WINDOWS_BUILD_DIR]   (Release builds)
set -euo pipefail
dir=$1 windows=${2:-}

echo "== geometry and growth"
"$dir/bench/bench_growth"

echo "== drawing, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_drawing"

echo "== a very long pause text, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_long_text"

source "$(dirname "$0")/../scripts/xsession.sh"
start_x 3840x2160 # room for the window of 3840 x 2160 of the paper benchmark

echo "== drawing, X server (Xvfb)"
QT_QPA_PLATFORM=xcb "$dir/bench/bench_drawing" --figures "$WORK/x11.txt"

echo "== the paper against its floor, presses through the X server (Xvfb)"
"$dir/bench/bench_paper"

echo "== start-up, X server (Xvfb)"
"$dir/bench/bench_startup" "$dir/ui/orvane_tree" "$dir/bench/bench_minimal_window"

echo "== the pace on Windows (under Wine, on the same X server) beside Linux (X11)"
pace_exe=$([[ -n $windows ]] && find "$windows" -maxdepth 2 -name bench_pace.exe | head -n 1)
if [[ -n $pace_exe ]]; then
    QT_QPA_PLATFORM=xcb "$dir/bench/bench_pace" >"$WORK/pace-linux.txt"
    export WINEPREFIX=$(realpath -m "$windows/wine-bench")
    "$windows/wine-run.sh" "$pace_exe" | tr -d '\r' >"$WORK/pace-windows.txt"
    wineserver -k 2>/dev/null || true
    unset WINEPREFIX
    echo "Wine is not Windows: its timers count whole milliseconds, and it draws through X11."
    printf '%-44s %8s %8s\n' "tree (100,500)-(200,500): time / pause" Linux Windows
    join "$WORK/pace-linux.txt" "$WORK/pace-windows.txt" |
        awk '{ sub("pace_", "", $1); printf "%-44s %8.3f %8.3f\n", "  at " $1 " ms", $2, $3 }'
else
    echo "skipped: no Windows build with bench_pace.exe (make windows)"
fi

echo "== drawing, Wayland (weston with its X11 back end in the same X server)"
# Not the whole-paper repaints: a minute on Wayland for a figure of X11's.
start_weston 1280x1024
QT_QPA_PLATFORM=wayland "$dir/bench/bench_drawing" --benchmark_filter=-whole:1 \
    --figures "$WORK/wayland.txt"

echo
echo "Wayland against X11, the same binary in this run:"
figure() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
while read -r key per label; do
    awk -v x="$(figure "$key" "$WORK/x11.txt")" -v w="$(figure "$key" "$WORK/wayland.txt")" \
        -v per="$per" -v label="$label" 'BEGIN {
            printf "%-50s X11 %9.3f  Wayland %9.3f  ratio %5.2f\n", label, x / per, w / per, w / x }'
done <<'FIGURES'
tree 1000 tree (100,500)-(200,500), pause 0: us per element
window_region 1000 diagonal tree, pause 0: us per element
pace_1 1000000 tree (100,500)-(200,500): time / pause, 1 ms
pace_10 10000000 the same, 10 ms
FIGURES
