#!/usr/bin/env bash
# A storm of user input for a bounded time while trees grow at pause 0 and 1:
# presses of every button on and off the paper, double clicks, presses while
# a button is held, valid and invalid pause texts (each error box closed),
# resizing and minimising; then a pause text of tens of thousands of
# characters (the harness puts it into the field on F12), whose error box
# must stay on the screen; then a close request.
# The program must never crash, nest no deeper than its bound, and end with
# status 0 once its drawings are done; and what it starts must not inherit
# its choice of how X11 takes its pixels (QT_XCB_NO_MITSHM) nor of Qt's
# event dispatcher (QT_NO_GLIB), which is Qt's own.
#   stress_e2e.sh HARNESS XCLOSEWINDOW [SECONDS]
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
harness=$1 xclose=$2 seconds=${3:-${STRESS_SECONDS:-30}}
need_tools openbox

start_x 1280x1024
spawn openbox --sm-disable >"$WORK/wm.log" 2>&1
sleep 0.5
unset QT_XCB_NO_MITSHM QT_NO_GLIB
start_app "$harness" --long-pause-text "$(head -c 30000 /dev/zero | tr '\0' '9')"
win=$(wait_window "Orvane Tree") || fail "no window: $(cat "$WORK/app.log")"
for variable in QT_XCB_NO_MITSHM QT_NO_GLIB; do
    grep -qx "after the start: $variable unset" "$WORK/app.log" ||
        fail "the start left its $variable in the environment"
done
grep -q '^event dispatcher: .*Glib' "$WORK/app.log" && fail "Qt's main loop runs on GLib's dispatcher"
title=$(basename "$harness") # the error box's caption: the program's file name

alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the program died during the storm"; }
# Closes the error boxes, also those minimised with the window they belong
# to (the window manager hides a box with its owner, and the box, modal,
# would keep the program from taking any input).
close_boxes() {
    local id
    for id in $(xdotool search --name "^${title}\$" 2>/dev/null); do
        xdotool windowmap "$id" windowactivate "$id" 2>/dev/null || true
        xdotool key Return 2>/dev/null || true
    done
}
# Brings the window back from wherever the storm left it (minimised, behind
# another) and waits until it is viewable. A window minimised while its
# modal box was up comes back with the box: the box first, closed, then the
# window.
window_back() {
    local id
    close_boxes
    # Every window of the program's name, in case the one known is not the
    # one shown any more.
    for id in $(xdotool search --name '^Orvane Tree$' 2>/dev/null); do
        xdotool windowmap "$id" windowactivate "$id" 2>/dev/null || true
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            win=$id
            return 0
        fi
    done
    sleep 0.05
    return 1
}
show_window() {
    poll 15 window_back || fail "the window did not come back: $(xwininfo -id "$win" 2>&1 | grep 'Map State')"
}
set_pause() {
    xdotool mousemove --window "$win" 80 34 click 1 key ctrl+a type -- "$1" 2>/dev/null || true
}

RANDOM=4242
lastx=400 lasty=300
end=$((SECONDS + seconds))
actions=0
while ((SECONDS < end)); do
    alive
    # Mostly near the last press, so that most trees stay small; now and
    # then anywhere on the screen, also off the window.
    # (Screen coordinates: the window is where the window manager has it.)
    if ((RANDOM % 10 < 7)); then
        x=$((lastx + RANDOM % 301 - 150)) y=$((lasty + RANDOM % 301 - 150))
        ((x < 0)) && x=0
        ((y < 0)) && y=0
    else
        x=$((RANDOM % 1280)) y=$((RANDOM % 1024))
    fi
    lastx=$x lasty=$y
    case $((RANDOM % 15)) in
    0 | 1 | 2 | 3 | 4) xdotool mousemove "$x" "$y" click $((RANDOM % 3 + 1)) ;;
    5) xdotool mousemove "$x" "$y" click --repeat 2 --delay 30 1 ;;
    6) # held down, then another button anywhere: it goes to the paper
        xdotool mousemove "$x" "$y" mousedown 1 \
            mousemove $((RANDOM % 1280)) $((RANDOM % 1024)) click 3 mouseup 1 ;;
    7) # a burst while a tree grows: presses nest until the bound
        set_pause 1
        xdotool mousemove "$x" "$y" click 1 click --repeat 90 --delay 3 1 ;;
    8) set_pause $((RANDOM % 2)) ;;
    9) set_pause "$(printf '%s\n' x '' 1.5 ' 1' '-3' | sed -n "$((RANDOM % 5 + 1))p")" ;;
    10) xdotool windowsize "$win" $((RANDOM % 700 + 300)) $((RANDOM % 550 + 200)) ;;
    11)
        xdotool windowminimize "$win"
        sleep 0.1
        show_window
        ;;
    *) close_boxes ;;
    esac 2>/dev/null || true
    close_boxes
    actions=$((actions + 1))
done
echo "storm: $actions actions in $seconds s"

# Until no error box has come up for a while, the pause at 0: whatever still
# grows then finishes quickly. (Keys typed while a box is up go to the box.)
settle() {
    QUIET=0
    quiet_for_a_while() {
        alive
        close_boxes
        set_pause 0
        sleep 0.3
        if xdotool search --name "^${title}\$" >/dev/null 2>&1; then
            QUIET=0
            return 1
        fi
        ((++QUIET >= 3))
    }
    show_window
    poll 90 quiet_for_a_while || fail "error boxes kept coming"
}
settle

# A pause text of 30000 characters: its box must fit on the screen.
xdotool windowsize "$win" 800 600
show_window
# As the pause is typed: a click on the field, then the key. A key that
# went astray (the focus left with a box that closed) is sent again; the
# harness sets the whole text each time.
long_text_set() {
    show_window
    xdotool mousemove --window "$win" 80 34 click 1 key F12 2>/dev/null || true
    sleep 0.5
    grep -q '^long pause text set: 30000 characters$' "$WORK/app.log"
}
poll 20 long_text_set || fail "the harness did not set the long pause text"
box=
for x in 300 400; do # the first press may set a start, the second end a base
    xdotool mousemove --window "$win" "$x" 500 click 1
    box=$(wait_window "$title" 5) && break
done
[[ -n $box ]] || fail "no error box for the long pause text (window: $(xwininfo -id "$win" |
    grep -o 'Map State: .*'), focus on: $(xdotool getwindowfocus getwindowname 2>&1))"
read -r bx by bw bh < <(window_geometry "$box")
((bx >= 0 && by >= 0 && bx + bw <= 1280 && by + bh <= 1024)) ||
    fail "the error box is off the screen at $bx,$by, $bw x $bh"
settle

# Ask the window to close, and again now and then, should a drawing's error
# box come and take a request: the program ends once its drawings are done.
I=0
closed() {
    kill -0 "$APP_PID" 2>/dev/null || return 0
    ((I++ % 20 == 0)) && "$xclose" "$win" 2>/dev/null
    close_boxes
    sleep 0.1
    return 1
}
poll "${STRESS_END_SECONDS:-120}" closed || true
wait_exit 1
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' after the close request"
grep -q '^deepest nesting' "$WORK/app.log" || fail "no nesting report"
# The paper's own messages to itself, which pace its repaints, are never
# left for Qt to warn of.
grep -q 'Unhandled client message' "$WORK/app.log" && fail "Qt was handed the paper's own messages"
grep -E '^(deepest nesting|stack taken)' "$WORK/app.log"
echo "PASS"
