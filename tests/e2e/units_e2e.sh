#!/usr/bin/env bash
# The drawing's unit tests on a real window system, X11 (Xvfb) or a
# compositor users run (nested in a private X server), where the paper's
# repaints wait for the server or the compositor and the events come through
# a real connection: presses, pause edits, close requests and timers between
# elements must still be handled at the element they expect.
#   units_e2e.sh x11|COMPOSITOR UI_TESTS
# shellcheck source=SCRIPTDIR/../../scripts/wayland.sh
source "$(dirname "$0")/../../scripts/wayland.sh"
system=$1 ui_tests=$2
platform=wayland
if [[ $system == x11 ]]; then
    platform=xcb
else
    reason=$(compositor_unavailable "$system") && skip "$system: $reason"
fi
start_x 1400x1100
if [[ $platform == wayland ]]; then
    start_compositor "$system" 1280x1024
    full_leak_stacks
fi
QT_QPA_PLATFORM=$platform "$ui_tests" --gtest_filter='DrawingTest.*' ||
    fail "the drawing's tests failed on $system"
[[ $platform == wayland ]] && stop_compositor
exit 0
