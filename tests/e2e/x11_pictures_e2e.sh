#!/usr/bin/env bash
# The program's pictures on X11 that the compositor tests (wayland_e2e.sh,
# wayland_scaled_e2e.sh) hold theirs against, taken once for all of them:
# the first tree at pause 0, and the table of edge presses (edge_presses)
# at scale factor 1 and, for the rows that touch the right or the bottom
# edge, at 2 and 1.5 (SCALED_EDGE_ROWS); all of them, whatever
# ORVANE_EDGE_ROWS picks for the comparing. Each is checked as it is taken: a press on X11 must
# grow a tree there. Kept in DIR, which holds them only once all are taken:
# tree.png and a folder edges-FACTOR for each factor.
#   x11_pictures_e2e.sh PROGRAM XCLOSEWINDOW DIR
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
program=$1 dir=$3
x11_close_with "$2"
rm -rf "$dir" "$dir.new"
mkdir -p "$dir.new"

for scale in 1 2 1.5; do
    use_scale "$scale"
    rows=. size=1400x1100
    # Room for the window at factor 2, and for the pointer beyond the output.
    [[ $scale == 1 ]] || rows=$SCALED_EDGE_ROWS size=2300x1900
    start_x "$size"
    WINDOW_SYSTEM=x11
    drive start_app "$program"
    drive type_pause 0
    if [[ $scale == 1 ]]; then
        drive press 100 500
        drive press 200 500
        settled_paper 30 "$dir.new/tree.png" || fail "the tree did not stop growing on X11"
    fi
    ORVANE_EDGE_ROWS=$rows edge_presses record "$dir.new/edges-$scale"
    drive request_close
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "scale $scale: the program ended with '$EXIT_STATUS' on X11"
    stop_x
    echo "scale $scale: the pictures on X11 are taken"
done
use_scale 1
mv "$dir.new" "$dir"
echo "PASS"
