#!/usr/bin/env bash
# The real program as a native Wayland client of a compositor users run,
# with real input: the compositor (weston, mutter, kwin or sway) runs nested
# in a private X server, and xdotool presses in its output's window. The
# pictures to compare with are the same program's on X11, in PICTURES
# (x11_pictures_e2e.sh): its first tree, at pause 0, and the trees of
# presses on the paper's outermost pixels. On the compositor, the program
# announces its desktop entry as its app id; the scenario of every platform
# (tree_box_close in scripts/scenario.sh): two clicks grow the tree, whose
# picture must be X11's and whose drawing must hand the compositor its
# changes at the pace of its frames, not once for each element; a pause
# text that is not a number brings up the error box; a close request while
# the next box is up ends the program with status 0 once the box is
# answered. At a long pause every element comes on the screen by itself,
# one pause after the one before (every_prefix_seen). Last, the
# table of edge presses (edge_presses), each row's tree the one X11 drew;
# ORVANE_EDGE_ROWS picks rows.
#   wayland_e2e.sh COMPOSITOR PROGRAM APP_ID TREE_PREFIXES PICTURES
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
compositor=$1 program=$2 app_id=$3 prefixes=$4 pictures=$5
reason=$(compositor_unavailable "$compositor") && skip "$compositor: $reason"
start_x 1400x1100

use_window_system "$compositor"
drive start_app "$program"
grep -q "set_app_id(\"$app_id\")" "$WORK/app.log" ||
    fail "the app id is not the desktop entry's: $(grep -o 'set_app_id([^)]*)' "$WORK/app.log")"

# The first tree at pause 0: its picture, and its commits to the compositor.
drive type_pause 0
before=$(wc -l <"$WORK/app.log")
first_tree_as_on_x11() {
    local differ commits unpaced
    differ=$(paper_differing "$pictures/tree.png" "$1")
    [[ $differ == 0 ]] || fail "the tree on $compositor is not the one on X11: $differ pixels differ"
    # The 1254 elements of the tree, committed to the compositor at the pace
    # of its frames: each commit of a surface after a frame was done or a
    # frame's time after the one before (the program's own clock, for a
    # compositor that a loaded machine keeps from its frames). Half a frame
    # at 60 Hz tells those from commits for each element, which come within
    # a fraction of a millisecond; a few, the pointer's, wait for neither.
    read -r commits unpaced < <(tail -n +"$before" "$WORK/app.log" | awk '
        /wl_callback[@#][0-9]+\.done\(/ { done++ }
        /wl_surface[@#][0-9]+\.commit\(\)/ {
            match($0, /wl_surface[@#][0-9]+/)
            surface = substr($0, RSTART, RLENGTH)
            ms = $0 # the line starts [milliseconds], right-aligned in the brackets
            sub(/^\[ */, "", ms)
            ms += 0
            if ((surface in last) && done == done_then[surface] && ms - last[surface] < 8)
                unpaced++
            last[surface] = ms
            done_then[surface] = done
            commits++
        }
        END { print commits + 0, unpaced + 0 }')
    ((commits >= 1 && unpaced <= 20)) ||
        fail "the tree took $commits commits, $unpaced of them neither after a frame nor a frame's time apart"
    echo "the first tree: as on X11, in $commits commits ($unpaced not paced)"
}
tree_box_close during 30 first_tree_as_on_x11
echo "the scenario passed: the paper was at $PAPER_X,$PAPER_Y of $compositor's output"

drive start_app "$program"
# A picture of the paper takes a tenth to a quarter of a second: at a
# pause of a second none of an element's time on the screen passes unseen.
every_prefix_seen "$prefixes" 1000 8
drive type_pause 0
edge_presses compare "$pictures/edges-1" "$program"
drive request_close
wait_exit 30
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' after the edge presses"
echo "PASS"
