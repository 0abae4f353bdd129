#!/usr/bin/env bash
# Unit tests as a native Wayland client of a compositor users run (nested
# in a private X server), where the program leaves out the passes through
# Qt's events that would find nothing: which passes it leaves out, and the
# drawing's tests, whose presses, pause edits, close requests and timers
# between elements must still be handled at the element they expect.
#   wayland_units_e2e.sh COMPOSITOR UI_TESTS PLATFORM_TESTS
# shellcheck source=SCRIPTDIR/../../scripts/wayland.sh
source "$(dirname "$0")/../../scripts/wayland.sh"
compositor=$1 ui_tests=$2 platform_tests=$3
reason=$(compositor_unavailable "$compositor") && skip "$compositor: $reason"
start_x 1400x1100
start_compositor "$compositor" 1280x1024
QT_QPA_PLATFORM=wayland "$platform_tests" --gtest_filter='IdleEventPassesTest.*' ||
    fail "the passes left out on $compositor are not the ones wanted"
QT_QPA_PLATFORM=wayland "$ui_tests" --gtest_filter='DrawingTest.*' ||
    fail "the drawing's tests failed on $compositor"
stop_compositor
