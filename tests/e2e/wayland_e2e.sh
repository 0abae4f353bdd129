#!/usr/bin/env bash
# The real program as a native Wayland client, with real input: weston with
# its X11 back end runs inside a private X server, and xdotool presses in
# weston's window. The program announces its desktop entry as its app id;
# then the scenario of every platform (tree_box_close in scripts/xsession.sh):
# two clicks grow the tree; a pause text that is not a number brings up the
# error box; a click on the window's close button while the next box is up
# ends the program with status 0 once the box is answered.
# Weston places windows where it likes, so the window is found on the screen.
# The tree is drawn at pause 0: its picture must be the one the same program
# leaves on X11, and the drawing must hand the compositor its changes at the
# pace of its frames, not once for each element.
#   wayland_e2e.sh PROGRAM APP_ID XCLOSEWINDOW
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 app_id=$2 XCLOSE=$3
start_x 1400x1100

# The picture on X11, first: the paper but for its top, where the caption
# and the field (with its caret) are.
paper_below_field() { convert "$1" -crop "800x540+$2+$(($3 + 60))" +repage "$4"; }
QT_QPA_PLATFORM=xcb start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window on X11"
use_x11_window
type_pause 0
press 100 500
press 200 500
settled_shot 30 "$WORK/x11.png" paper_shot || fail "the tree did not stop growing on X11"
paper_below_field "$WORK/x11.png" 0 0 "$WORK/x11-paper.png"
request_close
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' on X11"

start_weston 1280x1024
output=$WESTON_WINDOW

# Under LeakSanitizer, full stacks: they name the libraries whose leaks the
# suppressions list (see tests/sanitizers/lsan.supp).
[[ -n ${LSAN_OPTIONS:-} ]] && export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client start_app "$program"
poll 10 grep -q 'set_title("Orvane Tree")' "$WORK/app.log" || fail "no window on Wayland"
grep -q "set_app_id(\"$app_id\")" "$WORK/app.log" ||
    fail "the app id is not the desktop entry's: $(grep -o 'set_app_id([^)]*)' "$WORK/app.log")"

# The window on weston's screen: the extent of its face colour, which its
# decoration shares (and the pointer does not). Its client area, 800 x 600,
# sits in the decoration, which is as wide on the left as on the right and
# below.
shot() { xdotool mousemove --window "$output" 1275 1019; sleep 0.3; import -window "$output" "$1"; }
sleep 1
shot "$WORK/window.png"
face=$(convert "$WORK/window.png" -format "%[pixel:p{$((1280 / 2)),$((1024 / 2))}]" info:)
read -r bw bh bx by < <(convert "$WORK/window.png" -fill black +opaque "$face" -fill white -opaque "$face" \
    -bordercolor black -border 1 -format '%@\n' info: | tr 'x+' '  ')
bx=$((bx - 1)) by=$((by - 1))
side=$(((bw - 800) / 2))
((side >= 0 && side < 20 && bh > 600)) || fail "no window of the right size on the screen: ${bw}x$bh"
left=$((bx + side)) top=$((by + bh - side - 600))
at() { xdotool mousemove --window "$output" $((left + $1)) $((top + $2)) click "${3:-1}"; }

# Weston follows the pointer from the moment it enters its window, and a
# pointer that was there before it started is not seen: the pointer leaves
# and comes back over the paper, until the program is told it is there.
pointer_entered() {
    xdotool mousemove 1390 1090 sleep 0.1 mousemove --window "$output" $((left + 400)) $((top + 300))
    sleep 0.2
    grep -q 'wl_pointer@[0-9]*\.enter(' "$WORK/app.log"
}
poll 10 pointer_entered || fail "the pointer never reached the window"
PAPER_X=$left PAPER_Y=$top
press() { at "$1" "$2"; }
type_pause() {
    at 80 34
    xdotool key ctrl+a type -- "$1"
}
paper_shot() { shot "$1"; }
# A box is up from its title on until its surface is destroyed.
box_up() {
    awk '/-> xdg_toplevel@[0-9]+\.set_title\("orvane_tree"\)/ { match($0, /xdg_toplevel@[0-9]+/); up[substr($0, RSTART, RLENGTH)] = 1 }
         /-> xdg_toplevel@[0-9]+\.destroy\(\)/ { match($0, /xdg_toplevel@[0-9]+/); delete up[substr($0, RSTART, RLENGTH)] }
         END { for (id in up) exit 0; exit 1 }' "$WORK/app.log"
}
# The box has the keyboard once it shows; after a click on the window
# behind it, a click on the box (in the middle of its window) gives it back.
answer_box() {
    sleep 0.5
    xdotool key Return
    poll 2 eval '! box_up' && return 0
    at 400 300
    sleep 0.3
    xdotool key Return
}
# The close button at the right of Qt's title bar. Qt's decoration acts on
# a click only where the pointer was seen to hover first; on a busy machine
# that takes a few tries, and a click while the box is up leaves no trace
# until the box is answered: three tries.
request_close() {
    for _ in 1 2 3; do
        xdotool mousemove --window "$output" $((bx + bw - 19)) $((by + 12)) sleep 0.3 \
            mousemove --window "$output" $((bx + bw - 17)) $((by + 14)) sleep 0.3 click 1
    done
}
# The first tree at pause 0, its picture and its commits to the compositor.
after_first_tree() {
    paper_below_field "$WORK/tree.png" "$left" "$top" "$WORK/wayland-paper.png"
    differ=$(compare -metric AE "$WORK/x11-paper.png" "$WORK/wayland-paper.png" null: 2>&1 || true)
    [[ $differ == 0 ]] || fail "the tree on Wayland is not the one on X11: $differ pixels differ"
    # The 1254 elements of the tree, committed to the compositor a frame at
    # a time; once for each element would be over a thousand commits.
    commits=$(tail -n +"$before" "$WORK/app.log" | grep -c 'wl_surface@[0-9]*\.commit()' || true)
    ((commits < 125)) || fail "the tree took $commits commits, more than one for ten elements"
}
type_pause 0
before=$(wc -l <"$WORK/app.log")
tree_box_close during
echo "PASS: the window was at $left,$top on weston's screen; the tree took $commits commits"
