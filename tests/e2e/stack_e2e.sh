#!/usr/bin/env bash
# Drawings nest only as deep as the stack holds them. With the main thread's
# stack limited to 256 and to 512 KiB: a burst of 200 presses while trees
# grow at pause 5, then a pause text that is not a number, whose error box
# each running drawing shows in turn, the deepest first. The program must not
# crash, nest at least twice, and end with status 0 on a close request.
#   stack_e2e.sh HARNESS XCLOSEWINDOW
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
harness=$1 xclose=$2
title=$(basename "$harness") # the error box's caption

start_x 1280x1024
for stack in 256 512; do
    # shellcheck disable=SC2016 # the inner shell expands them
    start_app bash -c 'ulimit -s "$1" && exec "$2"' stack_e2e "$stack" "$harness"
    win=$(wait_window "Orvane Tree" 30) || fail "stack $stack KiB: no window: $(cat "$WORK/app.log")"
    type_pause_into "$win" 5
    click_at "$win" 400 300
    xdotool mousemove --window "$win" 500 300 click --repeat 200 --delay 5 1
    app_alive || fail "stack $stack KiB: the program died in the burst"
    click_at "$win" 80 34
    xdotool key ctrl+a type x
    # Every box answered, until none has come for a while.
    quiet=0
    answer_boxes() {
        local box
        app_alive || fail "stack $stack KiB: the program died"
        if box=$(window_shown "$title"); then
            quiet=0
            xdotool windowfocus "$box" 2>/dev/null || true
            xdotool key Return
        fi
        sleep 0.2
        ((++quiet >= 8))
    }
    poll 120 answer_boxes || fail "stack $stack KiB: error boxes kept coming"
    "$xclose" "$win"
    wait_exit 30
    [[ $EXIT_STATUS == 0 ]] || fail "stack $stack KiB: the program ended with '$EXIT_STATUS'"
    nesting=$(sed -n 's/^deepest nesting: \([0-9]*\) .*/\1/p' "$WORK/app.log")
    ((${nesting:-0} >= 2)) || fail "stack $stack KiB: the presses did not nest: $(cat "$WORK/app.log")"
    echo "stack $stack KiB:"
    grep -E '^(deepest nesting|stack taken)' "$WORK/app.log"
done
echo "PASS"
