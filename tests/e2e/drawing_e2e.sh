#!/usr/bin/env bash
# The real program grows a tree from two real clicks, and a pause text that
# is not a number brings up the error box; a close request made just before
# the next box comes, while it is up or after it, ends the program with
# status 0 once the box is answered (tree_box_close in scripts/scenario.sh).
# At a long pause every element comes on the screen by itself, one pause
# after the one before (every_prefix_seen).
#   drawing_e2e.sh PROGRAM XCLOSEWINDOW TREE_PREFIXES
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
program=$1
x11_close_with "$2"

start_x 1280x1024
for when in before during after; do
    drive start_app "$program"
    tree_box_close "$when"
    echo "a close request $when the error box: the program ended with 0"
done
drive start_app "$program"
# A picture of the paper takes some tens of milliseconds here alone, but
# several hundred with a test beside it on each processor: at a pause of
# a second the pictures still come within one.
every_prefix_seen "$3" 1000 8
drive request_close
wait_exit 10
echo "PASS"
