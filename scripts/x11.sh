# shellcheck shell=bash
# A private X server (Xvfb), ways to look at and drive its windows, and the
# X11 driver of the scenarios (see scripts/scenario.sh). Sourced by the
# scripts that run the program on X11, directly or under Wine, or run a
# Wayland compositor in the server (scripts/wayland.sh).
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

need_tools Xvfb xdpyinfo xdotool xwininfo import

XVFB_PID=

# Says how the X server is: alive or not, answering on the program's display
# or not, and what it wrote; so that a program that could not connect to it
# shows which of the two failed.
x_server_state() {
    [[ -n $XVFB_PID ]] || return 0
    local alive=gone answers="does not answer"
    kill -0 "$XVFB_PID" 2>/dev/null && alive=alive
    xdpyinfo >/dev/null 2>&1 && answers=answers
    echo "--- the X server (pid $XVFB_PID, display ${DISPLAY:-unset}) is $alive and $answers; its log:"
    cat "$WORK/xvfb.log"
}
FAIL_REPORTS+=(x_server_state)

# Starts an X server of the given size on a free display and exports DISPLAY.
# Servers started at the same moment by tests running side by side can race
# for a display; a server that does not answer is replaced.
# -noreset: an X server resets itself whenever its last client leaves, and a
# connection that arrives during the reset is refused. The tests' pollers
# (xdpyinfo, xdotool) come and go before the program connects, so without it
# the program's own connection fails now and then on a busy machine.
start_x() {
    local size=$1 number
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    for _ in 1 2 3 4 5; do
        : >"$WORK/display"
        spawn Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset \
            5>"$WORK/display" 2>"$WORK/xvfb.log"
        XVFB_PID=$SPAWNED_PID
        if poll 5 test -s "$WORK/display"; then
            number=$(cat "$WORK/display")
            export DISPLAY=":$number"
            # The number is the one this server chose (it wrote it itself);
            # it is still alive, has its local socket, and answers there.
            kill -0 "$XVFB_PID" 2>/dev/null && [[ -S /tmp/.X11-unix/X$number ]] &&
                xdpyinfo >/dev/null 2>&1 && return 0
        fi
        stop "$XVFB_PID"
        sleep 0.$((RANDOM % 5 + 1))
    done
    fail "no X server would start"
}

# Ends the X server that start_x started.
stop_x() {
    stop "$XVFB_PID"
    XVFB_PID=
}

# Whether a visible window has this exact name; prints the first one's id.
window_shown() {
    local id
    id=$(xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n 1 || true)
    [[ -n $id ]] && echo "$id"
}

# Prints the id of the visible window with this exact name, waiting for it
# (10 seconds unless told).
wait_window() {
    poll "${2:-10}" window_shown "$1"
}

# Prints "X Y WIDTH HEIGHT" of a window's client area on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Presses and releases a mouse button at a point of a window.
click_at() {
    local win=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$win" "$x" "$y" click "$button"
}

# A point of the pause field, in the paper's pixels (device pixels: at a
# scale factor, see use_scale in scripts/scenario.sh, it moves).
FIELD_X=80
FIELD_Y=34

# Types TEXT into the pause field of the program's window WIN, in place of
# what the field holds. (A window shown a moment ago can still refuse the
# focus on a loaded machine.)
#   type_pause_into WIN TEXT
type_pause_into() {
    poll 10 xdotool windowfocus "$1" 2>/dev/null || fail "the window $1 takes no keyboard focus"
    click_at "$1" "$FIELD_X" "$FIELD_Y"
    xdotool key ctrl+a type -- "$2"
}

# The X11 driver: the program's window X11_WINDOW (a Linux program's, or a
# Windows program's under Wine), whose error box has the title
# "orvane_tree", closed with the command x11_close_with names.
X11_WINDOW=
X11_CLOSE=()

# The command that asks the window to close, with the window's id added to
# it: XCloseWindow, as a window manager's close button asks.
x11_close_with() {
    X11_CLOSE=("$@")
}

# Starts the Linux program with Qt's X11 platform and waits for its window.
x11_start_app() {
    QT_QPA_PLATFORM=xcb start_app "$@"
    X11_WINDOW=$(wait_window "Orvane Tree") || fail "no window on X11"
}
x11_press() { click_at "$X11_WINDOW" "$1" "$2"; }
x11_type_pause() { type_pause_into "$X11_WINDOW" "$1"; }
# The client area is the paper, 800 x 600.
x11_paper_shot() {
    xdotool mousemove --window "$X11_WINDOW" 790 590
    import -window "$X11_WINDOW" "ppm:$1"
}
x11_box_up() { window_shown orvane_tree >/dev/null; }
x11_answer_box() {
    local box
    box=$(window_shown orvane_tree) || return 0
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
}
x11_request_close() { "${X11_CLOSE[@]}" "$X11_WINDOW"; }
# The request is a message to the window, which no box holds back.
x11_close_held_back() { return 1; }
