#!/usr/bin/env bash
# A program whose toolkit teardown never ends (platform_hung_teardown). On
# Wayland, where Qt 6.4's client can hang there, the program still ends,
# with status 0, and says in one line that it cut the teardown short.
# Elsewhere the teardown is left alone (on X11 it hands the clipboard over):
# the program is still in it after twice that time.
#   hung_teardown_test.sh PROGRAM
# shellcheck source=SCRIPTDIR/../../scripts/wayland.sh
source "$(dirname "$0")/../../scripts/wayland.sh"
program=$1
start_x 1280x1024

QT_QPA_PLATFORM=xcb start_app "$program"
sleep 6
app_alive || fail "on X11 the teardown was cut short"
grep -q 'did not end' "$WORK/app.log" && fail "on X11 the teardown was cut short"
stop "$APP_PID"
APP_PID=

start_compositor weston 1280x1024
QT_QPA_PLATFORM=wayland start_app "$program"
wait_exit 30
[[ $EXIT_STATUS == 0 ]] || fail "on Wayland the program ended with '$EXIT_STATUS'"
grep -q "^orvane_tree: Qt's teardown did not end within 3 s" "$WORK/app.log" ||
    fail "on Wayland the program did not say that it cut the teardown short"
echo "PASS"
