#!/usr/bin/env bash
# Takes a screenshot of the program's window on a private X server.
#   screenshot.sh PROGRAM OUTPUT.png [X1 Y1 X2 Y2 [SECONDS]]
# With two points, presses there (in the paper's pixels) and waits SECONDS
# (default 3) for the tree to grow before the shot.
set -euo pipefail
program=$1 output=$2
shift 2

work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
until [[ -s $work/display ]]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

"$program" >/dev/null 2>&1 &
app=$!
win=
until [[ -n $win ]]; do
    sleep 0.1
    win=$(xdotool search --onlyvisible --name '^Orvane Tree$' 2>/dev/null | head -n 1 || true)
done
sleep 0.5
if [[ $# -ge 4 ]]; then
    xdotool mousemove --window "$win" "$1" "$2" click 1
    xdotool mousemove --window "$win" "$3" "$4" click 1
    xdotool mousemove --window "$win" 790 590
    sleep "${5:-3}"
fi
import -window "$win" "$output"
echo "wrote $output"
