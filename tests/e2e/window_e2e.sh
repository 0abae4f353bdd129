#!/usr/bin/env bash
# The real program on a real X server with no window manager: its window is
# mapped centred with an 800 x 600 client area, its class is the one its
# desktop entry names, it completes the startup notification its entry asks
# for, and a close request ends it with status 0.
#   window_e2e.sh PROGRAM XCLOSEWINDOW DESKTOP_ENTRY
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
program=$1 xclose=$2 entry=$3
need_tools xprop

start_x 1280x1024
# A launcher that notifies of the start passes an id; the program says on the
# root window that the start is complete once its window shows.
spawn xev -root -event property >"$WORK/root-events.log" 2>&1
sleep 0.3
DESKTOP_STARTUP_ID=orvane-test_TIME0 start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window 'Orvane Tree' appeared: $(cat "$WORK/app.log")"
grep -q '^StartupNotify=true$' "$entry" || fail "the desktop entry does not ask for startup notification"
poll 5 grep -q '_NET_STARTUP_INFO_BEGIN' "$WORK/root-events.log" ||
    fail "the program did not complete its start-up notification"

read -r x y w h < <(window_geometry "$win")
[[ "$w x $h" == "800 x 600" ]] || fail "client area is $w x $h, not 800 x 600"
[[ "$x,$y" == "240,212" ]] || fail "client area at $x,$y, not centred at 240,212"

# WM_CLASS(STRING) = "instance", "class": docks match the class to the entry.
class=$(xprop -id "$win" WM_CLASS | sed -E 's/.*, "(.*)"$/\1/')
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wanted ]] || fail "the desktop entry names no StartupWMClass"
[[ $class == "$wanted" ]] || fail "the window's class is '$class', the desktop entry's '$wanted'"

"$xclose" "$win"
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' after the close request"

# Where Qt falls back from Wayland to X11 (no compositor answers), the
# pixels go through the connection as well: Qt's X11 platform sets up no
# shared memory, as it does where the user asks for it (0).
for choice in unset 0; do
    [[ $choice == 0 ]] && export QT_XCB_NO_MITSHM=0
    QT_QPA_PLATFORM="wayland;xcb" WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR=$WORK \
        QT_LOGGING_RULES=qt.qpa.xcb.debug=true start_app "$program"
    win=$(wait_window "Orvane Tree") || fail "no window after the fall back to X11: $(cat "$WORK/app.log")"
    # The window may show before Qt's words on its connection reach the
    # log (slowly so through the arm64 emulator); the line on shared memory
    # comes before the one on XInput, which comes either way.
    poll 10 grep -q 'qt.qpa.xcb: Using XInput' "$WORK/app.log" ||
        fail "Qt's X11 platform said nothing of its connection: $(cat "$WORK/app.log")"
    shm=no
    grep -q 'Has MIT-SHM' "$WORK/app.log" && shm=yes
    [[ $choice/$shm == unset/no || $choice/$shm == 0/yes ]] ||
        fail "with QT_XCB_NO_MITSHM $choice, after the fall back to X11 shared memory was set up: $shm"
    "$xclose" "$win"
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' after the fall back to X11"
done
unset QT_XCB_NO_MITSHM
echo "PASS"
