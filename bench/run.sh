#!/usr/bin/env bash
# Runs every benchmark in one go: the geometry, the drawing on the offscreen
# platform and on a real X server (Xvfb) against a plain xcb client, how
# soon each element is on the X server against the same client, the
# start-up against a plain Qt window, the pace on X11 against the plain
# client with the Windows program's under Wine beside it, and the drawing
# and the pace on Wayland (each compositor inside the X server) against
# X11, and on weston against a plain wl_shm client. Ends with the goals, each figure from this run.
#   bench/run.sh BUILD_DIR [WINDOWS_BUILD_DIR]   (Release builds)
set -euo pipefail
dir=$1 windows=${2:-}

echo "== geometry and growth"
"$dir/bench/bench_growth"

echo "== drawing, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_drawing"

echo "== a very long pause text, offscreen platform"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_long_text"

# shellcheck source=SCRIPTDIR/../scripts/wayland.sh
source "$(dirname "$0")/../scripts/wayland.sh"
start_x 3840x2160 # room for the window of 3840 x 2160 of the paper benchmark

echo "== drawing, X server (Xvfb)"
QT_QPA_PLATFORM=xcb "$dir/bench/bench_drawing" --figures "$WORK/x11.txt"

echo "== the paper against a plain xcb client, presses through the X server (Xvfb)"
"$dir/bench/bench_paper" --figures "$WORK/paper.txt"

echo "== promptness: from an element's painting to the X server showing it, against a plain xcb client"
"$dir/bench/bench_prompt" --figures "$WORK/prompt.txt"

echo "== start-up, X server (Xvfb)"
"$dir/bench/bench_startup" "$dir/ui/orvane_tree" "$dir/bench/bench_minimal_window" \
    --figures "$WORK/startup.txt"

echo "== the pace on Windows (under Wine, on the same X server) beside Linux (X11)"
QT_QPA_PLATFORM=xcb "$dir/bench/bench_pace" >"$WORK/pace-linux.txt"
cat "$WORK/pace-linux.txt"
echo "-- the plain xcb client, waiting as the program does"
"$dir/bench/bench_floor_x11" --pace 100 500 200 500 | tee "$WORK/pace-floor-x11.txt"
pace_exe=
[[ -n $windows ]] && pace_exe=$(find "$windows" -maxdepth 2 -name bench_pace.exe | head -n 1)
if [[ -n $pace_exe ]]; then
    WINEPREFIX=$(realpath -m "$windows/wine-bench")
    export WINEPREFIX
    "$windows/wine-run.sh" "$pace_exe" | tr -d '\r' >"$WORK/pace-windows.txt"
    wineserver -k 2>/dev/null || true
    unset WINEPREFIX
    echo "Wine is not Windows: its timers count whole milliseconds, and it draws through X11."
    printf '%-44s %8s %8s\n' "tree (100,500)-(200,500): time / pause" Linux Windows
    join <(grep '^pace_' "$WORK/pace-linux.txt" | sort) <(grep '^pace_' "$WORK/pace-windows.txt" | sort) |
        awk '{ sub("pace_", "", $1); printf "%-44s %8.3f %8.3f\n", "  at " $1 " ms", $2, $3 }'
    printf '%-44s %8s %8s\n' "the element and the wait alone, ms" Linux Windows
    join <(grep -E '^(element|wait)_' "$WORK/pace-linux.txt" | sort) \
        <(grep -E '^(element|wait)_' "$WORK/pace-windows.txt" | sort) |
        awk '{ printf "%-44s %8.4f %8.4f\n", "  " $1, $2, $3 }'
    printf '%-44s %8s %8s\n' "after a wait, us" Linux Windows
    join <(grep '_after_wait_' "$WORK/pace-linux.txt" | sort) <(grep '_after_wait_' "$WORK/pace-windows.txt" | sort) |
        awk '{ printf "%-44s %8.2f %8.2f\n", "  " $1, $2, $3 }'
else
    echo "skipped: no Windows build with bench_pace.exe (make windows)"
fi

echo "== drawing, Wayland (each compositor with its X11 back end in the same X server)"
# Not the whole-paper repaints: a minute on Wayland for a figure of X11's.
# weston gives every figure, with the plain wl_shm client's; the others the
# diagonal and the pace.
ran=()
for compositor in "${COMPOSITORS[@]}"; do
    if reason=$(compositor_unavailable "$compositor"); then
        echo "$compositor: skipped, $reason"
        continue
    fi
    filter=Diagonal
    [[ $compositor == weston ]] && filter=-whole:1
    echo "-- $compositor"
    start_compositor "$compositor" 1280x1024
    QT_QPA_PLATFORM=wayland "$dir/bench/bench_drawing" --benchmark_filter="$filter" \
        --figures "$WORK/$compositor.txt"
    QT_QPA_PLATFORM=wayland "$dir/bench/bench_pace" >>"$WORK/$compositor.txt"
    if [[ $compositor == weston ]]; then
        echo "the plain wl_shm client's pace, waiting as the program does:"
        "$dir/bench/bench_floor_wayland" --pace 100 500 200 500 | tee "$WORK/pace-floor-weston.txt"
        # Its frames land in its X window: promptness is read from there.
        # (its class names it; its title is only in _NET_WM_NAME)
        output=$(xdotool search --class '^Weston Compositor$' | head -n 1 || true)
        if [[ -n $output ]]; then
            QT_QPA_PLATFORM=wayland "$dir/bench/bench_prompt" --watch "$output" --figures "$WORK/prompt-weston.txt"
        else
            echo "promptness on weston: skipped, its output window was not found"
        fi
    fi
    stop_compositor
    ran+=("$compositor")
done

echo
echo "Wayland against X11, the same binary in this run (each compositor's figure, then its ratio to X11's):"
figure() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
printf '%-50s %9s' "" X11
printf ' %16s' "${ran[@]}"
echo
while read -r key per label; do
    x11=$WORK/x11.txt
    [[ $key == pace_* ]] && x11=$WORK/pace-linux.txt
    x=$(figure "$key" "$x11")
    printf '%-50s %9.3f' "$label" "$(awk -v x="$x" -v per="$per" 'BEGIN { print x / per }')"
    for compositor in "${ran[@]}"; do
        awk -v x="$x" -v w="$(figure "$key" "$WORK/$compositor.txt")" -v per="$per" 'BEGIN {
            if (w == "") printf " %16s", "-"; else printf " %9.3f %6.2f", w / per, w / x }'
    done
    echo
done <<'FIGURES'
tree 1000 tree (100,500)-(200,500), pause 0: us per element
window_region 1000 diagonal tree, pause 0: us per element
pace_1 1 tree (100,500)-(200,500): time / pause, 1 ms
pace_10 1 the same, 10 ms
FIGURES

# Each goal with its figure from this run: the program against its floor
# (at most 2 times, since the canvas paints through Qt's painter), the
# start-up against the plain Qt window with the same controls (at most 1.1
# times), an element's time to the screen against the plain client's (at
# most 0.2 ms more), the pace and the wait (X11).
echo
echo "== the goals"
ratio() { awk -v a="$(figure "$1" "$3")" -v b="$(figure "$2" "$3")" 'BEGIN { if (a && b) printf "%.2f", a / b; else printf "-" }'; }
goal() { printf '%-58s %6s   goal %s\n' "$1" "$2" "$3"; }
goal "X11, tree, to the screen: program / plain xcb client" "$(ratio tree_screen tree_floor_screen "$WORK/paper.txt")" "<= 2"
goal "X11, diagonal, loop: program / plain xcb client" "$(ratio diagonal_loop diagonal_floor_loop "$WORK/paper.txt")" "<= 2"
goal "Wayland, tree, loop: program / plain wl_shm client" "$(ratio tree tree_floor "$WORK/weston.txt")" "<= 2"
goal "Wayland, diagonal, loop: program / plain wl_shm client" "$(ratio window_region window_region_floor "$WORK/weston.txt")" "<= 2"
goal "start-up: program / plain Qt window with the controls" \
    "$(ratio orvane_tree_median_ms qt_window_with_controls_median_ms "$WORK/startup.txt")" "<= 1.1 (medians)"
difference() { awk -v a="$(figure "$1" "$3")" -v b="$(figure "$2" "$3")" 'BEGIN { if (a != "" && b != "") printf "%.3f", (a - b) / 1000; else printf "-" }'; }
goal "X11, promptness at 1 ms: program - floor, ms (medians)" \
    "$(difference prompt_1_median prompt_1_floor_median "$WORK/prompt.txt")" "<= 0.2 ms"
goal "X11, promptness at 10 ms: program - floor, ms (medians)" \
    "$(difference prompt_10_median prompt_10_floor_median "$WORK/prompt.txt")" "<= 0.2 ms"
if [[ -s $WORK/prompt-weston.txt ]]; then
    for pause in 1 10; do
        goal "Wayland (weston), promptness at $pause ms: program - floor, ms" \
            "$(difference "prompt_${pause}_median" "prompt_${pause}_floor_median" "$WORK/prompt-weston.txt")" "<= 0.2 ms"
    done
fi
# The pace, with the plain client's beside it (the same wait, and no Qt);
# then two parts of an element's time that come on top of its pause
# whatever shows it, each after a wait as in a drawing: its painting by
# the canvas, and an event pass with nothing to do. The pace's goal leaves
# 10 us at 1 ms and 20 us at 10 ms for all of an element's work.
pace() { printf '%s (plain client %s)' "$(figure "pace_$1" "$2")" "$(figure "pace_$1" "$3")"; }
after_wait() { printf '%s + %s' "$(figure "paint_after_wait_$1" "$2")" "$(figure "pass_after_wait_$1" "$2")"; }
for pause in 1 10; do
    leaves=$((pause == 1 ? 10 : 20))
    limit=$(awk -v p="$pause" -v us="$leaves" 'BEGIN { print 1 + us / (p * 1000) }')
    goal "X11, pace at $pause ms: time per element / pause" \
        "$(pace "$pause" "$WORK/pace-linux.txt" "$WORK/pace-floor-x11.txt")" "<= $limit"
    goal "X11, after a $pause ms wait: painting + empty pass, us" \
        "$(after_wait "$pause" "$WORK/pace-linux.txt")" "(reported; the pace leaves $leaves us)"
    if [[ -s $WORK/pace-floor-weston.txt ]]; then
        goal "Wayland (weston), pace at $pause ms: time per element / pause" \
            "$(pace "$pause" "$WORK/weston.txt" "$WORK/pace-floor-weston.txt")" "<= $limit"
        goal "Wayland (weston), after a $pause ms wait: the same, us" \
            "$(after_wait "$pause" "$WORK/weston.txt")" "(reported)"
    fi
done
for pause in 1 10; do
    goal "X11, the wait at $pause ms alone: shortest, ms" "$(figure "wait_shortest_$pause" "$WORK/pace-linux.txt")" ">= $pause"
    goal "X11, the wait at $pause ms alone: mean, ms" "$(figure "wait_mean_$pause" "$WORK/pace-linux.txt")" \
        "<= $(awk -v p="$pause" 'BEGIN { printf "%.3f", p + 0.02 }')"
done
if [[ -s $WORK/pace-windows.txt ]]; then
    goal "Windows under Wine, pace at 1 ms" "$(figure pace_1 "$WORK/pace-windows.txt")" "no slower than before"
    goal "Windows under Wine, pace at 10 ms" "$(figure pace_10 "$WORK/pace-windows.txt")" "no slower than before"
    for pause in 1 10; do
        goal "Windows under Wine, the wait at $pause ms: shortest / mean, ms" \
            "$(figure "wait_shortest_$pause" "$WORK/pace-windows.txt") / $(figure "wait_mean_$pause" "$WORK/pace-windows.txt")" "(reported)"
    done
fi
