#!/usr/bin/env bash
# What other clients of the X server do to the program. One destroys its
# window (XDestroyWindow), between drawings and while a tree grows: the
# program ends as on a close request, with status 0 once its drawings are
# done. One destroys its error box: the box counts as answered. One cuts its
# connection (XKillClient), the server stops taking requests, or the server
# itself goes: the program ends with status 1 and Qt's line that says so.
# Under the sanitizers none of it gives a report: what the program leaves to
# the process on purpose is no leak.
#   outside_e2e.sh PROGRAM
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
program=$1
title=$(basename "$program") # the error box's caption

start_x 1280x1024
open_window() {
    start_app "$program"
    win=$(wait_window "Orvane Tree" 30) || fail "no window: $(cat "$WORK/app.log")"
}
# Ends with the status wanted, and no sanitizer said anything.
expect_end() {
    local status=$1 what=$2
    wait_exit 60
    [[ $EXIT_STATUS == "$status" ]] || fail "$what: the program ended with '$EXIT_STATUS', not $status"
    ! grep -qE 'Sanitizer|runtime error' "$WORK/app.log" || fail "$what: a sanitizer reported"
    echo "$what: the program ended with $status"
}

open_window
xdotool windowclose "$win"
expect_end 0 "window destroyed between drawings"

# 1254 elements at 2 ms: the tree grows for some seconds.
open_window
type_pause_into "$win" 2
click_at "$win" 100 500
click_at "$win" 200 500
sleep 0.5
xdotool windowclose "$win"
sleep 1
app_alive || fail "the program ended while its drawing was still growing"
expect_end 0 "window destroyed while a tree grows"

# The error box destroyed is as if answered: the program goes on.
open_window
type_pause_into "$win" x
click_at "$win" 100 500
click_at "$win" 200 500
box=$(wait_window "$title" 30) || fail "no error box"
xdotool windowclose "$box"
box_gone() { ! window_shown "$title" >/dev/null; }
poll 10 box_gone || fail "the error box stayed"
click_at "$win" 80 34
xdotool key ctrl+a type 0
click_at "$win" 300 500
sleep 0.5
window_shown "$title" >/dev/null && fail "the program did not go on after its box went"
xdotool windowclose "$win"
expect_end 0 "error box destroyed, then the window"

open_window
xdotool windowkill "$win"
expect_end 1 "connection cut"
grep -q 'The X11 connection broke' "$WORK/app.log" || fail "connection cut: Qt's line is missing"

# A server that stops taking requests while its events still come (a
# proxy, deaf_display.py, shuts its end for reading): the next request the
# program writes fails, and it ends as above, not by SIGPIPE.
spawn python3 "$(dirname "$0")/deaf_display.py" >"$WORK/deaf"
deaf=$SPAWNED_PID
poll 5 test -s "$WORK/deaf" || fail "the deaf display did not start"
DISPLAY=":$(cat "$WORK/deaf")" start_app "$program"
win=$(wait_window "Orvane Tree" 30) || fail "no window through the deaf display: $(cat "$WORK/app.log")"
kill -USR1 "$deaf"
click_at "$win" 100 500
click_at "$win" 200 500
expect_end 1 "X server deaf"
grep -q 'The X11 connection broke' "$WORK/app.log" || fail "X server deaf: Qt's line is missing"
# The proxy's connection to the server holds the program's window.
stop "$deaf"
window_gone() { ! window_shown "Orvane Tree" >/dev/null; }
poll 10 window_gone || fail "X server deaf: the program's window stayed"

open_window
kill "$XVFB_PID"
expect_end 1 "X server gone"
grep -q 'The X11 connection broke' "$WORK/app.log" || fail "X server gone: Qt's line is missing"
echo "PASS"
