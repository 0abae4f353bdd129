#!/usr/bin/env bash
# Started with its standard streams closed, as some launchers start programs,
# and with no runtime folder, about which Qt warns on the error stream: the
# window shows, and a close request ends the program with status 0. (A
# connection that got the error stream's number would take that warning for
# a request and hang the program.)
#   streams_e2e.sh PROGRAM XCLOSEWINDOW
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 xclose=$2
start_x 1280x1024

for closed in "2" "0 1 2"; do
    case $closed in
    2) env -u XDG_RUNTIME_DIR "$program" >"$WORK/app.log" 2>&- & ;;
    *) env -u XDG_RUNTIME_DIR "$program" <&- >&- 2>&- & ;;
    esac
    APP_PID=$!
    win=$(wait_window "Orvane Tree") || fail "streams $closed closed: no window"
    "$xclose" "$win"
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "streams $closed closed: the program ended with '$EXIT_STATUS'"
    echo "streams $closed closed: the window showed, and the program ended with 0"
done
echo "PASS"
