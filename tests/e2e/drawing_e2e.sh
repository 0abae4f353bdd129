#!/usr/bin/env bash
# The real program grows a tree from two real clicks, and a pause text that
# is not a number brings up the error box.
#   drawing_e2e.sh PROGRAM XCLOSEWINDOW
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 xclose=$2

start_x 1280x1024
start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window: $(cat "$WORK/app.log")"

click_at "$win" 100 500
click_at "$win" 200 500
xdotool mousemove --window "$win" 790 590
shot_when_settled "$win" "$WORK/tree.png" 30 || fail "the tree did not stop growing"

expect_first_tree "$WORK/tree.png"

# A pause text that is not a number: the box comes up on the next tree.
xdotool windowfocus "$win"
click_at "$win" 80 34
xdotool key --window "$win" ctrl+a
xdotool type --window "$win" x
click_at "$win" 300 500
click_at "$win" 400 500
box=$(wait_window "orvane_tree") || fail "no error box appeared"
xdotool windowfocus "$box"
xdotool key Return
wait_gone orvane_tree

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the error box"
"$xclose" "$win"
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS'"
echo "PASS"
