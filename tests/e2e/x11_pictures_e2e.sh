#!/usr/bin/env bash
# The program's pictures on X11 that the compositor tests (wayland_e2e.sh)
# hold theirs against, taken once for all of them: the first tree at pause
# 0, and the table of edge presses (edge_presses), every row, whatever
# ORVANE_EDGE_ROWS picks for the comparing. Each is checked as it is
# taken: a press on X11 must grow a tree there. Kept in DIR, which holds
# them only once all are taken: tree.png and the folder edges-1.
#   x11_pictures_e2e.sh PROGRAM XCLOSEWINDOW DIR
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
program=$1 dir=$3
x11_close_with "$2"
rm -rf "$dir" "$dir.new"
mkdir -p "$dir.new"

start_x 1400x1100
WINDOW_SYSTEM=x11
drive start_app "$program"
drive type_pause 0
drive press 100 500
drive press 200 500
settled_paper 30 "$dir.new/tree.png" || fail "the tree did not stop growing on X11"
ORVANE_EDGE_ROWS=. edge_presses record "$dir.new/edges-1"
drive request_close
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' on X11"
mv "$dir.new" "$dir"
echo "PASS"
