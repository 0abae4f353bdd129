#!/usr/bin/env bash
# Takes a screenshot of the program's window on a private X server.
#   screenshot.sh PROGRAM OUTPUT.png [X1 Y1 X2 Y2]
# With two points, presses there (in the paper's pixels) and waits for the
# tree to have grown before the shot. The picture is the same every time:
# once the window has stopped changing, the keyboard's focus goes to the
# screen, as when another window is clicked, so that the field's caret no
# longer blinks; the PNG holds no time.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x11.sh"
program=$1 output=$2
shift 2

start_x 1280x1024
x11_start_app "$program"
win=$X11_WINDOW
if [[ $# -ge 4 ]]; then
    click_at "$win" "$1" "$2"
    click_at "$win" "$3" "$4"
    xdotool mousemove --window "$win" 790 590
fi
# The tree has grown when two shots in a row are the same (the caret may
# still blink then: that only makes it take longer).
settled_shot 60 "$WORK/shot.ppm" import -window "$win" || fail "the tree did not stop growing"
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
settled_shot 10 "$WORK/shot.ppm" import -window "$win" || fail "the window did not stop changing"
convert "$WORK/shot.ppm" -define png:exclude-chunks=date,time "$output"
echo "wrote $output"
