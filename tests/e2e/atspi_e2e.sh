#!/usr/bin/env bash
# A screen reader's view of the real program on a real X server, over the
# accessibility bus (AT-SPI) of a private D-Bus session.
#   atspi_e2e.sh PROGRAM XCLOSEWINDOW
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${ORVANE_IN_DBUS_SESSION:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    ORVANE_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$here/../../scripts/x11.sh"
program=$1 xclose=$2
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

start_x 1280x1024
spawn "$launcher" --launch-immediately >"$WORK/bus.log" 2>&1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window"
/usr/bin/python3 "$here/atspi_check.py" orvane_tree "Draw Speed ( miliseconds ):" || fail "over AT-SPI"
"$xclose" "$win"
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS'"
echo "PASS"
