#!/usr/bin/env bash
# Takes a screenshot of the program's window on a private X server.
#   screenshot.sh PROGRAM OUTPUT.png [X1 Y1 X2 Y2 [SECONDS]]
# With two points, presses there (in the paper's pixels) and waits SECONDS
# (default 3) for the tree to grow before the shot.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x11.sh"
program=$1 output=$2
shift 2

start_x 1280x1024
x11_start_app "$program"
win=$X11_WINDOW
sleep 0.5
if [[ $# -ge 4 ]]; then
    click_at "$win" "$1" "$2"
    click_at "$win" "$3" "$4"
    xdotool mousemove --window "$win" 790 590
    sleep "${5:-3}"
fi
import -window "$win" "$output"
echo "wrote $output"
