#!/usr/bin/env bash
# Started with its standard streams closed, as some launchers start programs,
# and with no runtime folder, about which Qt warns on the error stream: the
# window shows, and a close request ends the program with status 0. (A
# connection that got the error stream's number would take that warning for
# a request and hang the program.)
#   streams_e2e.sh PROGRAM XCLOSEWINDOW
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
program=$1 xclose=$2
start_x 1280x1024

for closed in "2" "0 1 2"; do
    case $closed in
    2) spawn env -u XDG_RUNTIME_DIR "$program" >"$WORK/app.log" 2>&- ;;
    *) spawn env -u XDG_RUNTIME_DIR "$program" <&- >&- 2>&- ;;
    esac
    APP_PID=$SPAWNED_PID
    # Generous: the machine may be busy with other tests. Where the window
    # does not come, what the program holds open and waits in tells why.
    win=$(wait_window "Orvane Tree" 30) ||
        fail "streams $closed closed: no window; $(kill -0 "$APP_PID" 2>/dev/null &&
            echo "waiting in $(cat "/proc/$APP_PID/wchan"), open: $(find "/proc/$APP_PID/fd" -mindepth 1 -printf '%f %l ')" ||
            echo "the program ended")"
    "$xclose" "$win"
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "streams $closed closed: the program ended with '$EXIT_STATUS'"
    echo "streams $closed closed: the window showed, and the program ended with 0"
done
echo "PASS"
