# Helpers for scripts that run the program on a private X server: the
# server, the program on it, and ways to look at and drive its windows.
# Sourced by the end-to-end tests, the benchmarks and the screenshot script.

set -euo pipefail

SKIP=77
for tool in Xvfb xdpyinfo xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done

WORK=$(mktemp -d)
XVFB_PID=
WESTON_PID=
APP_PID=
cleanup() {
    [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
    [[ -n $WESTON_PID ]] && kill "$WESTON_PID" 2>/dev/null || true
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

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
        Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset \
            5>"$WORK/display" 2>"$WORK/xvfb.log" &
        XVFB_PID=$!
        for _ in $(seq 100); do
            [[ -s $WORK/display ]] && break
            sleep 0.05
        done
        if [[ -s $WORK/display ]]; then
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
    weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
        --socket=orvane-test --config="$WORK/weston.ini" >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    WESTON_WINDOW=
    for _ in $(seq 100); do
        WESTON_WINDOW=$(xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
        [[ -n $WESTON_WINDOW && -S $XDG_RUNTIME_DIR/orvane-test ]] && break
        sleep 0.1
    done
    [[ -n $WESTON_WINDOW ]] || fail "weston did not start: $(cat "$WORK/weston.log")"
    export WAYLAND_DISPLAY=orvane-test
    xdotool windowfocus "$WESTON_WINDOW"
}

# Starts the program; its output goes to $WORK/app.log.
start_app() {
    "$@" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
}

# Prints the id of the visible window with this exact name, waiting for it
# (10 seconds unless told).
wait_window() {
    local name=$1 seconds=${2:-10} id
    for _ in $(seq $((seconds * 20))); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (10 unless told) for no visible window to have this
# exact name; fails if one still has.
wait_gone() {
    local name=$1 seconds=${2:-10}
    for _ in $(seq $((seconds * 20))); do
        xdotool search --onlyvisible --name "^${name}\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the window '$name' did not close"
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
    local seconds=$1
    EXIT_STATUS=timeout
    for _ in $(seq $((seconds * 20))); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$APP_PID" || EXIT_STATUS=$?
            APP_PID=
            return 0
        fi
        sleep 0.05
    done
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

# Takes screenshots of a window into $2 until two in a row are the same, for
# at most $3 seconds: the picture has stopped changing.
shot_when_settled() {
    local win=$1 out=$2 seconds=$3 previous= current
    for _ in $(seq $((seconds * 4))); do
        import -window "$win" "$out"
        current=$(md5sum <"$out")
        [[ $current == "$previous" ]] && return 0
        previous=$current
        sleep 0.25
    done
    return 1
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
