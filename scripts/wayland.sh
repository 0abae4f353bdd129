# shellcheck shell=bash
# Wayland compositors nested in the private X server, each as a window of
# it that takes xdotool's input, and the Wayland driver of the scenarios
# (see scripts/scenario.sh). Sourced by the Wayland tests and the benchmarks.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

# The compositors, each with a driver below: NAME_start starts it (in
# XDG_RUNTIME_DIR, of OUTPUT_WIDTH x OUTPUT_HEIGHT), adds what it spawns
# to COMPOSITOR_PIDS and sets COMPOSITOR_SOCKET to a pattern of the path of
# its socket; NAME_close asks it to close the program's window, as its user
# would. What each needs is in compositor_unavailable. One more driver,
# gnome, runs mutter as a GNOME session runs its programs (see gnome_start);
# it is no compositor of its own, and not in the list.
COMPOSITORS=(weston mutter kwin sway)
COMPOSITOR=
COMPOSITOR_PIDS=()
COMPOSITOR_SOCKET=
COMPOSITOR_WINDOW= # its output's window on the X server
OUTPUT_WIDTH=
OUTPUT_HEIGHT=

# Prints the first of the commands named that is not installed.
first_missing() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed"; return 0; }
    done
    return 1
}

# What runs a command as the user sway runs as: this one, or nobody where
# this is root (sway refuses to run as root).
SWAY_USER=()
if ((EUID == 0)); then
    SWAY_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# Prints why a session bus of a compositor's own cannot start here: a trial
# one, ended at once.
no_session_bus() {
    local out
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>&1) ||
        { echo "no session bus: dbus-daemon --session would not start: ${out%%$'\n'*}"; return 0; }
    kill "$(sed -n 2p <<<"$out")" 2>/dev/null
    return 1
}

# Prints why compositor NAME cannot run here; fails (printing nothing) where
# it can. Besides what is not installed, what the machine does not give:
# mutter and KWin want a session bus; KWin runs from a copy of its program
# (see kwin_start), which the work folder must let run; sway keeps its
# keymap in a shared memory file, in /dev/shm, which must be writable for
# its user.
compositor_unavailable() {
    [[ -n $(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null) ]] ||
        { echo "Qt's Wayland platform (qt6-wayland) is not installed"; return 0; }
    case $1 in
    weston) first_missing weston ;;
    mutter | gnome) first_missing mutter dbus-daemon || no_session_bus ;;
    kwin)
        first_missing kwin_wayland dbus-daemon && return 0
        { cp "$(type -P true)" "$WORK/copy-check" && "$WORK/copy-check" 2>/dev/null; } ||
            { echo "KWin runs from a copy of its program, and a copy cannot run from $WORK (mounted noexec?)"; return 0; }
        no_session_bus
        ;;
    sway)
        first_missing sway swaymsg && return 0
        if ((EUID == 0)); then first_missing setpriv && return 0; fi
        # shellcheck disable=SC2016 # expanded by the shell it starts
        "${SWAY_USER[@]}" sh -c 'file=$(mktemp /dev/shm/orvane-check.XXXXXX) && rm -f "$file"' 2>/dev/null ||
            { echo "/dev/shm is not writable for sway's user, and sway keeps its keymap there"; return 0; }
        return 1
        ;;
    *) echo "no compositor driver named '$1' (there are: ${COMPOSITORS[*]} gnome)" ;;
    esac
}

# The compositor's log, for a failure's report.
compositor_state() {
    [[ -n $COMPOSITOR ]] || return 0
    echo "--- $COMPOSITOR said:"
    tail -n 40 "$WORK/$COMPOSITOR.log"
}
FAIL_REPORTS+=(compositor_state)

# A session bus of the compositor's own (GNOME's and KDE's compositors want
# one), which the program does not see; sets BUS_ADDRESS.
private_bus() {
    local file=$WORK/$COMPOSITOR-bus
    : >"$file"
    spawn dbus-daemon --session --nofork --print-address=5 5>"$file" 2>>"$WORK/$COMPOSITOR.log"
    COMPOSITOR_PIDS+=("$SPAWNED_PID")
    poll 10 test -s "$file" || fail "no session bus for $COMPOSITOR"
    BUS_ADDRESS=$(head -n 1 "$file")
}

# weston with its X11 back end. No panel, animation, lock or idle; no
# on-screen keyboard (an empty input method), which would open over the
# window whenever the edit has the focus.
weston_start() {
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'background-color=0xff204060' \
        'panel-position=none' 'animation=none' 'startup-animation=none' 'locking=false' \
        '[input-method]' 'path=' >"$WORK/weston.ini"
    spawn weston --backend=x11-backend.so --use-pixman --width="$OUTPUT_WIDTH" --height="$OUTPUT_HEIGHT" \
        --socket=orvane-test --config="$WORK/weston.ini" >"$WORK/weston.log" 2>&1
    COMPOSITOR_PIDS+=("$SPAWNED_PID")
    COMPOSITOR_SOCKET=$XDG_RUNTIME_DIR/orvane-test
}

# GNOME's compositor, nested, without XWayland.
mutter_start() {
    private_bus
    DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS MUTTER_DEBUG_DUMMY_MODE_SPECS="${OUTPUT_WIDTH}x$OUTPUT_HEIGHT" \
        spawn mutter --nested --wayland --no-x11 --wayland-display=orvane-test >"$WORK/$COMPOSITOR.log" 2>&1
    COMPOSITOR_PIDS+=("$SPAWNED_PID")
    COMPOSITOR_SOCKET=$XDG_RUNTIME_DIR/orvane-test
}

# mutter as GNOME's session runs its programs: they are told the desktop
# is GNOME (XDG_CURRENT_DESKTOP; Qt 6.8 then takes its own Adwaita frame
# unless told which) and share the session's bus (where that frame reads
# its buttons' layout from the settings portal). Until the compositor is
# stopped, the programs the script starts are told so too.
gnome_start() {
    mutter_start
    export XDG_CURRENT_DESKTOP=GNOME DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
}

# KDE's compositor with its X11 back end. It runs from a copy of its
# program: Debian's carries a file capability (cap_sys_resource), and where
# the process's bounding set lacks it, as in some containers, the kernel
# refuses to start it (EPERM); a copy has none. (KWin's own Qt platform
# takes only a program of that name.)
kwin_start() {
    private_bus
    mkdir -p "$WORK/kwin"
    cp "$(command -v kwin_wayland)" "$WORK/kwin/kwin_wayland"
    DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS spawn "$WORK/kwin/kwin_wayland" --x11-display "$DISPLAY" \
        --width "$OUTPUT_WIDTH" --height "$OUTPUT_HEIGHT" --socket orvane-test --no-lockscreen \
        >"$WORK/kwin.log" 2>&1
    COMPOSITOR_PIDS+=("$SPAWNED_PID")
    COMPOSITOR_SOCKET=$XDG_RUNTIME_DIR/orvane-test
}

# sway with wlroots' X11 back end and software rendering, every window
# floating at the size it asks for. sway refuses to run as root: there it
# runs as nobody, with a home and runtime folder of that user's (the
# program, as root, reaches its socket there).
SWAY_HOME=
sway_start() {
    SWAY_HOME=$WORK/sway-home
    rm -rf "$SWAY_HOME"
    mkdir -m 700 "$SWAY_HOME"
    if ((EUID == 0)); then
        chown 65534:65534 "$SWAY_HOME"
        chmod o+x "$WORK" # to its home and its configuration, not listable
    fi
    printf '%s\n' 'xwayland disable' 'output * bg #204060 solid_color' \
        "output * mode ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT" 'for_window [app_id=".*"] floating enable' \
        >"$WORK/sway.conf"
    spawn "${SWAY_USER[@]}" env HOME="$SWAY_HOME" XDG_RUNTIME_DIR="$SWAY_HOME" WLR_BACKENDS=x11 \
        WLR_RENDERER=pixman sway --config "$WORK/sway.conf" >"$WORK/sway.log" 2>&1
    COMPOSITOR_PIDS+=("$SPAWNED_PID")
    COMPOSITOR_SOCKET="$SWAY_HOME/wayland-*"
}

# Whether the compositor is up: its output's window on the X server (the
# only window of the output's size), which takes the keyboard focus, and its
# socket. Fails the script where it has ended. (A window not shown yet
# takes no focus: X says BadMatch, as it once did for KWin's window on a
# loaded machine.)
compositor_up() {
    local socket
    kill -0 "${COMPOSITOR_PIDS[-1]}" 2>/dev/null || fail "$COMPOSITOR ended as it started"
    COMPOSITOR_WINDOW=$(xwininfo -root -children 2>/dev/null |
        awk -v size=" ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT+" 'index($0, size) { print $1; exit }')
    socket=$(compgen -G "$COMPOSITOR_SOCKET" | grep -v '\.lock$' | head -n 1) || return 1
    [[ -n $COMPOSITOR_WINDOW && -S $socket ]] || return 1
    xdotool windowfocus "$COMPOSITOR_WINDOW" 2>/dev/null || return 1
    export WAYLAND_DISPLAY=$socket
}

# Starts compositor NAME with an output of SIZE (WIDTHxHEIGHT) in the X
# server (start_x first, a little larger, so that the pointer can leave the
# output), waits for it and exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR for
# its clients. Skips where it cannot run.
start_compositor() {
    local reason
    reason=$(compositor_unavailable "$1") && skip "$1: $reason"
    COMPOSITOR=$1 OUTPUT_WIDTH=${2%x*} OUTPUT_HEIGHT=${2#*x}
    # Anew, also for a compositor started again.
    export XDG_RUNTIME_DIR=$WORK/runtime-$COMPOSITOR
    rm -rf "$XDG_RUNTIME_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    "${COMPOSITOR}_start"
    poll 30 compositor_up || fail "$COMPOSITOR did not start"
}

# Ends the compositor and what it spawned.
stop_compositor() {
    local i
    for ((i = ${#COMPOSITOR_PIDS[@]} - 1; i >= 0; i--)); do
        stop "${COMPOSITOR_PIDS[i]}"
    done
    [[ $COMPOSITOR != gnome ]] || unset XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS
    COMPOSITOR_PIDS=() COMPOSITOR='' COMPOSITOR_WINDOW=''
    unset WAYLAND_DISPLAY
}

# The Wayland driver: the program as a native Wayland client of COMPOSITOR,
# its protocol in its log (WAYLAND_DEBUG), its paper at PAPER_X, PAPER_Y of
# the compositor's output. A compositor places windows where it likes, and
# some draw a frame around them while on others Qt draws its own: the paper
# is found on the screen.
PAPER_X=
PAPER_Y=

# xdotool for whatever moves the pointer: the driver's moves go through
# here, so that a picture knows whether the pointer is still where the
# last one left it.
POINTER_PARKED=
pointer_xdotool() {
    POINTER_PARKED=
    xdotool "$@"
}

# Moves the pointer out of the compositor's output.
pointer_out() {
    pointer_xdotool mousemove "$((OUTPUT_WIDTH + 40))" "$((OUTPUT_HEIGHT + 40))"
}

# Moves the pointer off the window, to the output's corner: compositors
# draw it into their output, and some keep it there when it leaves.
pointer_away() {
    pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" "$((OUTPUT_WIDTH - 3))" "$((OUTPUT_HEIGHT - 3))"
}

# Moves the pointer to a point of the output.
pointer_to() {
    pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" "$1" "$2"
}

# A picture of the output in FILE (a PPM, whatever its name says: PNG's
# compression of mutter's background takes seconds a picture), with the
# pointer in the output's corner, where it has had a moment to be drawn
# unless it was there already for the last picture. OPTIONS go to import
# (a -crop takes a part of the output).
#   output_shot FILE [OPTIONS...]
output_shot() {
    local file=$1
    shift
    if [[ -z $POINTER_PARKED ]]; then
        pointer_away
        sleep 0.1
        POINTER_PARKED=1
    fi
    import -window "$COMPOSITOR_WINDOW" "$@" "ppm:$file"
}

# A compositor follows the pointer from the moment it enters its output,
# and a pointer that was there before it started is not seen (weston): the
# pointer leaves and comes back over the window until the program is told
# it is there. (WAYLAND_DEBUG names an object interface@id before
# libwayland 1.23, interface#id from it: the patterns here take both.)
pointer_entered() {
    pointer_out
    sleep 0.1
    pointer_to "$@"
    sleep 0.2
    grep -q 'wl_pointer[@#][0-9]*\.enter(' "$WORK/app.log"
}

# The paper's size in the output's pixels: 800 x 600, times the program's
# scale factor where a test sets one.
PAPER_WIDTH=800
PAPER_HEIGHT=600

# Prints "X Y", where the paper is on the output, from the program's
# protocol: Qt marks the window's content, the paper, as its surface's
# opaque region, in the surface's pixels, and where the pointer was last
# seen on the surface (its entry or a move since), at the output's point
# X0,Y0, says where on the surface that point is. Whatever the frame around
# the paper, and whatever its colours.
#   paper_from_protocol X0 Y0
paper_from_protocol() {
    awk -v x0="$1" -v y0="$2" -v w="$PAPER_WIDTH" -v h="$PAPER_HEIGHT" '
        # Objects are wl_region@17 (libwayland 1.21) or wl_region#17 (1.23).
        function id(text, kind) {
            sub(".*" kind "[@#]", "", text)
            sub(/[^0-9].*/, "", text)
            return text
        }
        function arguments(text) {
            sub(/^[^(]*\(/, "", text)
            sub(/\).*/, "", text)
            gsub(/ /, "", text)
            return text
        }
        /wl_region[@#][0-9]+\.add\(/ { region[id($0, "wl_region")] = arguments($0) }
        /wl_surface[@#][0-9]+\.set_opaque_region\(wl_region/ {
            opaque[id($0, "wl_surface")] = region[id($0, "wl_region")]
        }
        /wl_pointer[@#][0-9]+\.enter\(/ {
            split(arguments($0), entered, ",")
            surface = id(entered[2], "wl_surface")
            x = entered[3]
            y = entered[4]
        }
        /wl_pointer[@#][0-9]+\.motion\(/ {
            split(arguments($0), moved, ",")
            x = moved[2]
            y = moved[3]
        }
        /wl_pointer[@#][0-9]+\.leave\(/ { surface = "" }
        END {
            if (surface == "" || !(surface in opaque)) exit 1
            split(opaque[surface], r, ",")
            if (r[3] != w || r[4] != h) exit 1
            printf "%d %d\n", x0 - x + r[1], y0 - y + r[2]
        }' "$WORK/app.log"
}

# How often the program has been told where the pointer is (its entries
# and moves); whether more often than N times now.
pointer_news() {
    grep -cE 'wl_pointer[@#][0-9]+\.(enter|motion)\(' "$WORK/app.log" || true
}
pointer_news_since() {
    (($(pointer_news) > $1))
}

# Sets PAPER_X, PAPER_Y to where the paper is on the output, once a first
# tree has turned it white: the pointer comes to the output's middle, on
# the window, the program's protocol says where the paper is (see
# paper_from_protocol), and the picture there must be white but for the
# tree.
find_paper() {
    local shot=$WORK/output.ppm news x y white
    local mx=$((OUTPUT_WIDTH / 2)) my=$((OUTPUT_HEIGHT / 2))
    pointer_away
    sleep 0.1
    news=$(pointer_news)
    pointer_to "$mx" "$my"
    poll 5 pointer_news_since "$news" || return 1
    read -r x y < <(paper_from_protocol "$mx" "$my") || return 1
    output_shot "$shot"
    white=$(convert "$shot" -crop "${PAPER_WIDTH}x$PAPER_HEIGHT+$x+$y" +repage -fill black +opaque white \
        -colorspace gray -format '%[fx:int(1000*mean)]' info:)
    ((white > 950)) || return 1
    PAPER_X=$x PAPER_Y=$y
}

# The presses of the left button the program was told of.
presses_seen() {
    grep -c 'wl_pointer[@#][0-9]*\.button([0-9]*, [0-9]*, 272, 1)' "$WORK/app.log" || true
}

# Grows a tiny tree at the middle of the output, where every compositor
# here puts a new window, and looks for the paper. A tree grown before,
# large where the window moved between its presses, is let finish first:
# it would go on painting over the tiny one.
tiny_tree_found() {
    local mx=$((OUTPUT_WIDTH / 2)) my=$((OUTPUT_HEIGHT / 2))
    poll 30 at_rest || true
    pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" $((mx - 4)) "$my" click 1 \
        mousemove --window "$COMPOSITOR_WINDOW" $((mx + 4)) "$my" click 1
    sleep 0.3
    find_paper
}

# Starts the program on COMPOSITOR and finds its paper, which shows the
# form's colour until a first tree turns it white. On a busy machine the
# first presses may come before the window takes them: tiny trees until the
# paper is found, and a press that started a base is followed by one that
# ends it.
wayland_start_app() {
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client start_app "$@"
    poll 30 grep -q 'set_title("Orvane Tree")' "$WORK/app.log" || fail "no window on $COMPOSITOR"
    poll 20 pointer_entered $((OUTPUT_WIDTH / 2)) $((OUTPUT_HEIGHT / 2)) ||
        fail "the pointer never reached the window on $COMPOSITOR"
    poll 60 tiny_tree_found ||
        fail "no paper of $PAPER_WIDTH x $PAPER_HEIGHT on $COMPOSITOR's output after trees at its middle (output.ppm in ORVANE_KEEP_WORK)"
    if (($(presses_seen) % 2 == 1)); then
        wayland_press 400 300
        sleep 1
    fi
    # The trees grown here read the pause field as they grow, and the next
    # step may be to type into it. A press while mutter still moves the
    # window it shows makes a large tree, which under the sanitizers grows
    # for seconds.
    poll 30 at_rest || fail "the trees at the middle of $COMPOSITOR's output did not stop growing"
}
# (Without xdotool's pause of a tenth of a second after the click: what
# comes next reaches the compositor after it all the same.)
wayland_press() {
    pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" $((PAPER_X + $1)) $((PAPER_Y + $2)) click --delay 0 1
}
# The field's text is erased, not selected: a selection becomes the primary
# selection, whose text Qt 6.4's Wayland clipboard keeps to the end, where
# LeakSanitizer reports it (its owner, a Wayland proxy, is suppressed, the
# text it holds is not; weston has no primary selection). The new text
# goes in before the old one, which is then deleted: a drawing that reads
# the field between two keys (it reads it after each element) finds a
# number where both are numbers ("0" over "1000": 01000, 0000, ... 0),
# never the empty text, which is an error. The texts typed here are short.
wayland_type_pause() {
    wayland_press "$FIELD_X" "$FIELD_Y"
    xdotool key Home type -- "$1"
    xdotool key --repeat 16 --delay 5 Delete
}
wayland_paper_shot() {
    output_shot "$1" -crop "${PAPER_WIDTH}x$PAPER_HEIGHT+$PAPER_X+$PAPER_Y" +repage
}
# A box is up from its title on until its surface is destroyed.
wayland_box_up() {
    awk '/-> xdg_toplevel[@#][0-9]+\.set_title\("orvane_tree"\)/ { match($0, /xdg_toplevel[@#][0-9]+/); up[substr($0, RSTART, RLENGTH)] = 1 }
         /-> xdg_toplevel[@#][0-9]+\.destroy\(\)/ { match($0, /xdg_toplevel[@#][0-9]+/); delete up[substr($0, RSTART, RLENGTH)] }
         END { for (id in up) exit 0; exit 1 }' "$WORK/app.log"
}
# Clicks on the error box's icon, the only red on the output: pure red
# where Qt draws it, shaded where it comes from the desktop's icon theme
# (under GNOME).
click_box() {
    local w h x y
    output_shot "$WORK/output.ppm"
    read -r w h x y < <(convert "$WORK/output.ppm" -fuzz 25% -fill black +opaque '#ff0000' -bordercolor black -border 1 \
        -format '%@' info: | tr 'x+' '  ')
    ((w > 4 && w < 64)) || return 1
    pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" $((x - 1 + w / 2)) $((y - 1 + h / 2)) click 1
}
# The box has the keyboard once it shows; after a click on the window
# behind it, a click on the box gives it back (where the compositor put
# it: over the window, or below it as mutter does).
wayland_answer_box() {
    sleep 0.5
    xdotool key Return
    poll 2 eval '! wayland_box_up' && return 0
    click_box || echo "no error box to be seen on $COMPOSITOR's output"
    sleep 0.3
    xdotool key Return
}
wayland_request_close() { "${COMPOSITOR}_close"; }
# The close request is a click on the window's frame: the compositor kept it
# from the window when the program declared its box modal to it (Qt 6.8
# does, through xdg_dialog_v1) and no press reached the program since line
# $1 of its log.
wayland_close_held_back() {
    grep -qE -- '-> xdg_dialog_v1[@#][0-9]+\.set_modal\(' "$WORK/app.log" &&
        ! tail -n +"$1" "$WORK/app.log" | grep -q 'wl_pointer[@#][0-9]*\.button([0-9]*, [0-9]*, 272, 1)'
}

# Clicks a button of the window's frame at X, Y of the paper. A frame acts
# on a click only where the pointer was seen to hover first; on a busy
# machine that takes a few tries, and a click while the box is up leaves no
# trace until the box is answered: three tries.
click_frame_button() {
    local x=$((PAPER_X + $1)) y=$((PAPER_Y + $2))
    for _ in 1 2 3; do
        pointer_xdotool mousemove --window "$COMPOSITOR_WINDOW" $((x - 2)) $((y - 2)) sleep 0.3 \
            mousemove --window "$COMPOSITOR_WINDOW" "$x" "$y" sleep 0.3 click 1
    done
}

# weston and mutter offer no frames: the program draws its own (Qt's where
# that is missing), the close button at the right of its caption; this
# point lies on both.
qt_frame_close() { click_frame_button 786 -16; }
weston_close() { qt_frame_close; }
mutter_close() { qt_frame_close; }
gnome_close() { qt_frame_close; }
# KWin's frame (Breeze): its close button at the right of its title bar.
kwin_close() { click_frame_button 782 -19; }
# sway's frame has no buttons: its command closes the window, as its key
# binding does.
sway_close() {
    SWAYSOCK=$(compgen -G "$SWAY_HOME/sway-ipc.*.sock" | head -n 1) swaymsg '[title="^Orvane Tree$"] kill' >/dev/null
}
