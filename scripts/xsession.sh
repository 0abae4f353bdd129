# Helpers for scripts that run the program on a private X server: the
# server, the program on it, ways to look at and drive its windows, and the
# scenario the end-to-end tests of every platform share. Sourced by the
# end-to-end tests, the benchmarks and the screenshot script.

set -euo pipefail

SKIP=77
for tool in Xvfb xdpyinfo xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done

WORK=$(mktemp -d)
XVFB_PID=
WESTON_PID=
APP_PID=
SPAWNED=()  # every process a script started, in order
AT_EXIT=()  # commands to run at the end, before those processes are ended
# The one exit trap: the commands asked for, then the processes the script
# started that are still its own (an ended one's number may be another's
# by now), the last first, then its folder.
cleanup() {
    local i pid
    for ((i = ${#AT_EXIT[@]} - 1; i >= 0; i--)); do
        eval "${AT_EXIT[i]}" 2>/dev/null || true
    done
    for ((i = ${#SPAWNED[@]} - 1; i >= 0; i--)); do
        pid=${SPAWNED[i]}
        [[ $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') == "$$" ]] && kill "$pid" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

# Runs a command in the background, with the redirections given to this
# call, and records it for the cleanup; sets SPAWNED_PID to its process id.
spawn() {
    "$@" &
    SPAWNED_PID=$!
    SPAWNED+=("$SPAWNED_PID")
}

# Asks for a command (a string, evaluated) to be run at the end.
at_exit() {
    AT_EXIT+=("$1")
}

# Runs a command again and again, every 50 ms, until it succeeds or SECONDS
# (whole seconds) have passed; fails in that case.
poll() {
    local seconds=$1
    shift
    local deadline=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))
    until "$@"; do
        ((${EPOCHREALTIME/[.,]/} < deadline)) || return 1
        sleep 0.05
    done
}

fail() {
    echo "FAIL: $*"
    [[ -s $WORK/app.log ]] && { echo "--- the program said:"; cat "$WORK/app.log"; }
    [[ -n $XVFB_PID ]] && x_server_state
    exit 1
}

# Says how the X server is: alive or not, answering on the program's display
# or not, and what it wrote; so that a program that could not connect to it
# shows which of the two failed.
x_server_state() {
    local alive=gone answers="does not answer"
    kill -0 "$XVFB_PID" 2>/dev/null && alive=alive
    xdpyinfo >/dev/null 2>&1 && answers=answers
    echo "--- the X server (pid $XVFB_PID, display ${DISPLAY:-unset}) is $alive and $answers; its log:"
    cat "$WORK/xvfb.log"
}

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
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        sleep 0.$((RANDOM % 5 + 1))
    done
    fail "no X server would start"
}

# Starts weston, with its X11 back end, as a window of the given size on the
# X server (start_x first), and waits for it; exports XDG_RUNTIME_DIR and
# WAYLAND_DISPLAY for its clients, and sets WESTON_WINDOW to its window on
# the X server. Skips where weston or Qt's Wayland platform is missing.
start_weston() {
    local width=${1%x*} height=${1#*x}
    command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit $SKIP; }
    [[ -n $(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null) ]] ||
        { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit $SKIP; }
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No panel, animation, lock or idle; no on-screen keyboard (an empty
    # input method), which would open over the window whenever the edit
    # has the focus.
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'background-color=0xff204060' \
        'panel-position=none' 'animation=none' 'startup-animation=none' 'locking=false' \
        '[input-method]' 'path=' >"$WORK/weston.ini"
    spawn weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
        --socket=orvane-test --config="$WORK/weston.ini" >"$WORK/weston.log" 2>&1
    WESTON_PID=$SPAWNED_PID
    WESTON_WINDOW=
    weston_up() {
        WESTON_WINDOW=$(xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
        [[ -n $WESTON_WINDOW && -S $XDG_RUNTIME_DIR/orvane-test ]]
    }
    poll 10 weston_up || fail "weston did not start: $(cat "$WORK/weston.log")"
    export WAYLAND_DISPLAY=orvane-test
    xdotool windowfocus "$WESTON_WINDOW"
}

# Starts the program; its output goes to $WORK/app.log.
start_app() {
    spawn "$@" >"$WORK/app.log" 2>&1
    APP_PID=$SPAWNED_PID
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

# Waits up to $1 seconds for the program to end; sets EXIT_STATUS to its exit
# status, or to "timeout". Not for a command substitution: only this shell
# can wait for its child.
wait_exit() {
    EXIT_STATUS=timeout
    if poll "$1" eval '! kill -0 "$APP_PID" 2>/dev/null'; then
        EXIT_STATUS=0
        wait "$APP_PID" || EXIT_STATUS=$?
        APP_PID=
    fi
}

# Prints the colour of a pixel of a PNG file as "R,G,B".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Presses and releases a mouse button at a point of a window.
click_at() {
    local win=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$win" "$x" "$y" click "$button"
}

# Takes screenshots with a command (COMMAND FILE) into FILE, a quarter of a
# second apart, until two in a row are the same, for at most SECONDS: the
# picture has stopped changing.
#   settled_shot SECONDS FILE COMMAND...
settled_shot() {
    local seconds=$1 out=$2
    shift 2
    SHOT_BEFORE=
    same_as_before() {
        sleep 0.2
        "$@" "$out"
        local now
        now=$(md5sum <"$out")
        [[ $now == "$SHOT_BEFORE" ]] && return 0
        SHOT_BEFORE=$now
        return 1
    }
    poll "$seconds" same_as_before "$@"
}

# The same for an X window: until its picture in $2 has stopped changing,
# for at most $3 seconds.
shot_when_settled() {
    settled_shot "$3" "$2" import -window "$1"
}

# Checks a screenshot holding the paper at X0,Y0 (0,0 unless given) for the
# tree grown from presses at (100,500) and (200,500).
expect_first_tree() {
    local shot=$1 x0=${2:-0} y0=${3:-0} x y want what got
    while read -r x y want what; do
        got=$(pixel "$shot" $((x0 + x)) $((y0 + y)))
        [[ $got == "$want" ]] || fail "paper pixel $x,$y is $got, not $want ($what)"
    done <<'PIXELS'
150 450 255,255,0 inside the first square
100 450 0,0,0 the first square's outline
150 380 0,0,0 inside the first triangle
150 550 255,255,255 below the base
700 550 255,255,255 the paper right of the tree
200 350 255,255,0 inside the second square
PIXELS
}

# The scenario of every platform's end-to-end test of the program's window:
# two presses grow the first tree, whose pixels are checked; a pause text
# that is not a number brings up the error box on the next tree, and once it
# is answered the program goes on; then a close request, made before the
# next error box comes, while it is up or once it is answered (WHEN: before,
# during or after), ends the program with status 0, once that box is
# answered. The caller defines how,
# on its platform:
#   press X Y           presses on the paper, in the paper's pixels
#   type_pause TEXT     types TEXT into the pause field, over what is there
#   paper_shot FILE     a screenshot of the paper, the paper's corner at
#                       PAPER_X, PAPER_Y of the picture (0, 0 unless set)
#   box_up              whether the error box is up
#   answer_box          presses its OK
#   request_close       asks the window system to close the program's window
# and, where it checks more of the first tree, after_first_tree.
#   tree_box_close WHEN [SECONDS]   (SECONDS for each wait; 30 unless told)
tree_box_close() {
    local when=$1 seconds=${2:-30}
    press 100 500
    press 200 500
    settled_shot "$seconds" "$WORK/tree.png" paper_shot || fail "the tree did not stop growing"
    expect_first_tree "$WORK/tree.png" "${PAPER_X:-0}" "${PAPER_Y:-0}"
    if declare -F after_first_tree >/dev/null; then after_first_tree; fi

    type_pause x
    press 300 500
    press 400 500
    poll "$seconds" box_up || fail "no error box appeared"
    answer_box
    poll "$seconds" eval '! box_up' || fail "the error box did not close"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the error box"

    # After an error the base's start stays: one press grows the tree again,
    # and brings up the box again.
    press 400 500
    case $when in
    before)
        request_close
        poll "$seconds" box_up || fail "no error box after the press and the close request"
        answer_box
        ;;
    during)
        poll "$seconds" box_up || fail "no error box after the press"
        sleep 0.3
        request_close
        sleep 0.5
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while its error box was up"
        answer_box
        ;;
    after)
        poll "$seconds" box_up || fail "no error box after the press"
        answer_box
        poll "$seconds" eval '! box_up' || fail "the error box did not close"
        request_close
        ;;
    esac
    wait_exit "$seconds"
    [[ $EXIT_STATUS == 0 ]] ||
        fail "after a close request $when the error box and its OK, the program ended with '$EXIT_STATUS'"
}

# The scenario's ways for a program's X11 window $win (a Linux program's, or
# a Windows program's under Wine), whose error box has the title
# "orvane_tree", closed with the program XCLOSE names (XCloseWindow).
use_x11_window() {
    press() { click_at "$win" "$1" "$2"; }
    type_pause() {
        xdotool windowfocus "$win"
        click_at "$win" 80 34
        xdotool key ctrl+a type -- "$1"
    }
    paper_shot() {
        xdotool mousemove --window "$win" 790 590
        import -window "$win" "$1"
    }
    box_up() { window_shown orvane_tree >/dev/null; }
    answer_box() {
        local box
        box=$(window_shown orvane_tree) || return 0
        xdotool windowfocus "$box" 2>/dev/null || true
        xdotool key Return
    }
    request_close() { "$XCLOSE" "$win"; }
}
