#!/usr/bin/env bash
# The real program on a real X server with no window manager: its window is
# mapped centred with an 800 x 600 client area, its class is the one its
# desktop entry names, it completes the startup notification its entry asks
# for, and a close request ends it with status 0.
#   window_e2e.sh PROGRAM XCLOSEWINDOW DESKTOP_ENTRY
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 xclose=$2 entry=$3
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit $SKIP; }

start_x 1280x1024
# A launcher that notifies of the start passes an id; the program says on the
# root window that the start is complete once its window shows.
xev -root -event property >"$WORK/root-events.log" 2>&1 &
XEV_PID=$!
trap 'kill $XEV_PID 2>/dev/null || true; cleanup' EXIT
sleep 0.3
DESKTOP_STARTUP_ID=orvane-test_TIME0 start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window 'Orvane Tree' appeared: $(cat "$WORK/app.log")"
grep -q '^StartupNotify=true$' "$entry" || fail "the desktop entry does not ask for startup notification"
for _ in $(seq 50); do
    grep -q '_NET_STARTUP_INFO_BEGIN' "$WORK/root-events.log" && break
    sleep 0.1
done
grep -q '_NET_STARTUP_INFO_BEGIN' "$WORK/root-events.log" || fail "the program did not complete its start-up notification"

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
echo "PASS"
