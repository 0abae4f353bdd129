#!/usr/bin/env bash
# The real program on a real X server with no window manager: its window is
# mapped centred with an 800 x 600 client area, its class is the one its
# desktop entry names, and a close request ends it with status 0.
#   window_e2e.sh PROGRAM XCLOSEWINDOW DESKTOP_ENTRY
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 xclose=$2 entry=$3
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit $SKIP; }

start_x 1280x1024
start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window 'Orvane Tree' appeared: $(cat "$WORK/app.log")"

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
