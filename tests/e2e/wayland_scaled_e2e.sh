#!/usr/bin/env bash
# At scale factors 2 and 1.5 (QT_SCALE_FACTOR) presses on the paper's
# outermost device pixels reach it on a compositor as on X11: the rows of
# the edge table that touch the right or the bottom edge (where a frame
# that counts in the wrong pixels takes the paper for its border), each
# tree the one X11 drew, pixel for pixel, at the same factor; and where the
# program draws the window's frame, the frame spans the whole window. (The
# top left corner's row is left out: at factor 2 its inner point lies on
# the pause field.) The compositor runs nested in a private X server, as in
# wayland_e2e.sh.
#   wayland_scaled_e2e.sh COMPOSITOR PROGRAM XCLOSEWINDOW
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
compositor=$1 program=$2
x11_close_with "$3"
reason=$(compositor_unavailable "$compositor") && skip "$compositor: $reason"
export ORVANE_EDGE_ROWS=${ORVANE_EDGE_ROWS:-'^(top-right|bottom-left|bottom-right|right|bottom)-'}

for scale in 2 1.5; do
    use_scale "$scale"
    # Room for the window at factor 2, and for the pointer beyond the output.
    start_x 2300x1900
    WINDOW_SYSTEM=x11
    drive start_app "$program"
    drive type_pause 0
    edge_presses record "$WORK/x11-$scale"
    drive request_close
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "scale $scale: the program ended with '$EXIT_STATUS' on X11"

    # An output the window fills less than three quarters of: mutter
    # maximises a window that fills more.
    use_window_system "$compositor" 2200x1800
    drive start_app "$program"
    drive type_pause 0
    # Where the program draws the frame, it spans the whole window: the
    # caption's lowest rows, under its buttons, are its face from the
    # paper's left to its right end.
    if [[ $compositor == @(weston|mutter|gnome) ]]; then
        output_shot "$WORK/output.ppm"
        colours=$(convert "$WORK/output.ppm" -crop "${PAPER_WIDTH}x1+$PAPER_X+$((PAPER_Y - 3))" +repage \
            -unique-colors -format '%w' info:)
        [[ $colours == 1 ]] ||
            fail "scale $scale: the caption's row over the paper has $colours colours, not its face's one"
    fi
    edge_presses compare "$WORK/x11-$scale" "$program"
    stop "$APP_PID"
    stop_compositor
    WINDOW_SYSTEM=x11
    stop_x
    echo "scale $scale: the edge presses on $compositor are X11's"
done
echo "PASS"
