#!/usr/bin/env bash
# shellcheck disable=SC2034 # program and xdisplay are used by the cases, through eval
# Started where no window system can be reached, the program says so in one
# line, naming what Qt tried (Qt tries Wayland first where the environment
# tells of a Wayland session), then gives the reasons Qt's platform gave (not
# Qt's advice to reinstall), and ends with status 1: no abort, no core. So it
# does for a scale factor Qt could show no window with, also where a window
# system is there (offscreen), for the factor of all windows and for those
# of the screens; and where Qt starts but cannot make the window: an X11
# visual the display lacks (on an X server of its own), a framebuffer that
# is not there (Qt's reason, the file it could not open, follows the line;
# its words that only say again that there is no screen do not). Where the
# user asks Qt to abort on a warning, Qt does, but only once the warning is
# on the error stream. And where a screen lies at the end of Qt's
# coordinates, the window is centred on it without an overflow (the
# sanitizers' build would end the program): it is still up when timeout
# ends it, with timeout's status 124. Where XDG_RUNTIME_DIR is not set, it
# starts without a word.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb"; rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited 2>/dev/null || true
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP
# An X server that is there, for what is checked against a display.
xdisplay=:nothing
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in {1..100}; do [[ -s $work/display ]] && break; sleep 0.05; done
    xdisplay=:$(cat "$work/display")
fi
# A screen of the offscreen platform whose far edges are past the largest int.
echo '{"screens": [{"name": "far", "x": 2147483000, "y": 2147483000, "width": 3000,
  "height": 3000, "logicalDpi": 96}]}' >"$work/far.json"
failed=0

# name | what the program's one line must say | the environment | the
# arguments | the status, where not 1: then only that the error stream says
# it is checked | what Qt's lines after it must say, where they must
while IFS='|' read -r name says how args want reason; do
    want=${want:-1}
    status=0
    eval "$how" '"$program"' "$args" >"$work/out" 2>"$work/err" </dev/null || status=$?
    problem=
    [[ $status == "$want" ]] || problem="status $status, not $want"
    if [[ $want != 1 ]]; then
        [[ -z $problem && -n $says ]] && ! grep -qF -- "$says" "$work/err" && problem="it did not say '$says'"
    else
        [[ -z $problem ]] && ! grep '^orvane_tree:' "$work/err" | grep -qF -- "$says" &&
            problem="its line did not say '$says'"
        [[ -z $problem ]] && grep -qE 'Reinstalling|platform plugin' "$work/err" &&
            problem="it passed on Qt's advice or plugin messages"
        [[ -z $problem && $(grep -c '^orvane_tree:' "$work/err") != 1 ]] &&
            problem="it did not say exactly one line of its own"
        [[ -z $problem ]] && ! head -n 1 "$work/err" | grep -q '^orvane_tree:' &&
            problem="Qt's lines came before its own"
        # Qt's words for the missing screen, which the line says already.
        [[ -z $problem ]] && grep -qE 'Failed to initialize screen|^no screens available' "$work/err" &&
            problem="Qt's lines repeat its own"
        [[ -z $problem && -n $reason ]] && ! grep -v '^orvane_tree:' "$work/err" | grep -qF -- "$reason" &&
            problem="Qt's reason '$reason' did not follow its line"
        compgen -G "$work/core*" >/dev/null && problem="it left a core file"
    fi
    [[ -z $problem && -s $work/out ]] && problem="it wrote to the standard output"
    if [[ -n $problem ]]; then
        echo "FAIL $name: $problem"
        sed 's/^/    /' "$work/err"
        failed=1
    else
        echo "ok   $name: $(grep -m1 '^orvane_tree:' "$work/err" || true)"
        { grep -v '^orvane_tree:' "$work/err" || true; } | sed 's/^/       Qt: /'
    fi
    rm -f "$work"/core*
done <<'CASES'
no display set|cannot connect to a display (DISPLAY is not set)|env
no server at the display|cannot connect to a display (X11 display ":97")|env DISPLAY=:97
a display name that means nothing|cannot connect to a display (X11 display "garbage")|env DISPLAY=garbage
no Wayland compositor|cannot connect to a display (Wayland display "nowhere")|env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR="$work"
each of a list|(Wayland display "wayland-0", X11 display ":97")|env "QT_QPA_PLATFORM=wayland;xcb" DISPLAY=:97 XDG_RUNTIME_DIR="$work"
a Wayland display named, no compositor|(Wayland display "nowhere", X11 display ":97")|env WAYLAND_DISPLAY=nowhere DISPLAY=:97 XDG_RUNTIME_DIR="$work"
a Wayland session, no compositor|(Wayland display "wayland-0", X11 display ":97")|env XDG_SESSION_TYPE=wayland DISPLAY=:97 XDG_RUNTIME_DIR="$work"
the display on the command line|cannot connect to a display (X11 display ":98")|env DISPLAY=:97|-display :98
a platform that is not there|cannot start the window system platform "nosuch"|env QT_QPA_PLATFORM=nosuch
one named on the command line|cannot start the window system platform "other"|env DISPLAY=:97|-platform other
a negative scale factor|QT_SCALE_FACTOR="-2" is not a scale factor|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=-2
a scale factor of 0|QT_SCALE_FACTOR="0" is not|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=0
not a number|QT_SCALE_FACTOR="nan" is not|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=nan
an infinite one|QT_SCALE_FACTOR="inf" is not|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=inf
a huge one|QT_SCALE_FACTOR="1e30" is not|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1e30
a tiny one|QT_SCALE_FACTOR="1e-300" is not|env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1e-300
a screen's huge one|QT_SCREEN_SCALE_FACTORS="1;1e30": "1e30" is not|env QT_QPA_PLATFORM=offscreen "QT_SCREEN_SCALE_FACTORS=1;1e30"
an X11 visual the display lacks|screen has no visual 0xdeadbeef (-visual)|env DISPLAY=$xdisplay|-visual 0xdeadbeef
no framebuffer|cannot open the window: the window system platform "linuxfb" has no screen|env|-platform linuxfb:fb=$work/nofb||Failed to open framebuffer
warnings fatal, no display|could not connect to display :97|env QT_FATAL_WARNINGS=1 DISPLAY=:97||134
a screen at the end of the coordinates||timeout 5 env QT_QPA_PLATFORM=offscreen:configfile=$work/far.json||124
CASES

# Where XDG_RUNTIME_DIR is not set (root in a console or a container), the
# program starts without a word: what Qt looks for in that folder as it
# starts is not the user's business. (Up until timeout ends it.)
status=0
timeout 5 env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
if [[ $status != 124 || -s $work/out || -s $work/err ]]; then
    echo "FAIL no runtime folder: status $status, not 124, and it said:"
    sed 's/^/    /' "$work/out" "$work/err"
    failed=1
else
    echo "ok   no runtime folder: not a word"
fi
[[ $failed == 0 ]] && echo PASS
exit $failed
