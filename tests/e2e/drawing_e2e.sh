#!/usr/bin/env bash
# The real program grows a tree from two real clicks, and a pause text that
# is not a number brings up the error box; a close request made just before
# the next box comes, while it is up or after it, ends the program with
# status 0 once the box is answered (tree_box_close in scripts/xsession.sh).
#   drawing_e2e.sh PROGRAM XCLOSEWINDOW
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 XCLOSE=$2

start_x 1280x1024
use_x11_window
for when in before during after; do
    start_app "$program"
    win=$(wait_window "Orvane Tree") || fail "no window: $(cat "$WORK/app.log")"
    tree_box_close "$when"
    echo "a close request $when the error box: the program ended with 0"
done
echo "PASS"
