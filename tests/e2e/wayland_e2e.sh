#!/usr/bin/env bash
# The real program as a native Wayland client, with real input: weston with
# its X11 back end runs inside a private X server, and xdotool presses in
# weston's window. The program announces its desktop entry as its app id; two
# clicks grow the tree; a pause text that is not a number brings up the error
# box; a click on the window's close button ends the program with status 0.
# Weston places windows where it likes, so the window is found on the screen.
# The tree is drawn at pause 0: its picture must be the one the same program
# leaves on X11, and the drawing must hand the compositor its changes at the
# pace of its frames, not once for each element.
#   wayland_e2e.sh PROGRAM APP_ID XCLOSEWINDOW
source "$(dirname "$0")/../../scripts/xsession.sh"
program=$1 app_id=$2 xclose=$3
start_x 1400x1100

# The picture on X11, first: the paper but for its top, where the caption
# and the field (with its caret) are.
paper_below_field() { convert "$1" -crop "800x540+$2+$(($3 + 60))" +repage "$4"; }
QT_QPA_PLATFORM=xcb start_app "$program"
win=$(wait_window "Orvane Tree") || fail "no window on X11"
xdotool windowfocus "$win"
click_at "$win" 80 34
xdotool key --window "$win" ctrl+a
xdotool type --window "$win" 0
click_at "$win" 100 500
click_at "$win" 200 500
shot_when_settled "$win" "$WORK/x11.png" 30 || fail "the tree did not stop growing on X11"
paper_below_field "$WORK/x11.png" 0 0 "$WORK/x11-paper.png"
"$xclose" "$win"
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' on X11"

start_weston 1280x1024
output=$WESTON_WINDOW

# Under LeakSanitizer, full stacks: they name the libraries whose leaks the
# suppressions list (see tests/sanitizers/lsan.supp).
[[ -n ${LSAN_OPTIONS:-} ]] && export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client start_app "$program"
for _ in $(seq 100); do
    grep -q 'set_title("Orvane Tree")' "$WORK/app.log" 2>/dev/null && break
    sleep 0.1
done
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
for _ in $(seq 20); do
    xdotool mousemove 1390 1090 sleep 0.1 mousemove --window "$output" $((left + 400)) $((top + 300))
    sleep 0.2
    grep -q 'wl_pointer@[0-9]*\.enter(' "$WORK/app.log" && break
done
grep -q 'wl_pointer@[0-9]*\.enter(' "$WORK/app.log" || fail "the pointer never reached the window"
at 80 34
xdotool key ctrl+a type 0
before=$(wc -l <"$WORK/app.log")
at 100 500
at 200 500
for _ in $(seq 60); do
    shot "$WORK/tree.png"
    [[ -f $WORK/last.png ]] && [[ $(md5sum <"$WORK/tree.png") == $(md5sum <"$WORK/last.png") ]] && break
    cp "$WORK/tree.png" "$WORK/last.png"
    sleep 0.3
done
expect_first_tree "$WORK/tree.png" "$left" "$top"
paper_below_field "$WORK/tree.png" "$left" "$top" "$WORK/wayland-paper.png"
differ=$(compare -metric AE "$WORK/x11-paper.png" "$WORK/wayland-paper.png" null: 2>&1 || true)
[[ $differ == 0 ]] || fail "the tree on Wayland is not the one on X11: $differ pixels differ"
# The 1254 elements of the tree, committed to the compositor a frame at a
# time; once for each element would be over a thousand commits.
commits=$(tail -n +"$before" "$WORK/app.log" | grep -c 'wl_surface@[0-9]*\.commit()' || true)
((commits < 125)) || fail "the tree took $commits commits, more than one for ten elements"

# A pause text that is not a number: the box, a window of its own, comes up.
at 80 34
xdotool key ctrl+a type x
at 300 500
at 400 500
box=
for _ in $(seq 100); do
    box=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("orvane_tree")' "$WORK/app.log" | head -n 1 || true)
    [[ -n $box ]] && break
    sleep 0.1
done
[[ -n $box ]] || fail "no error box appeared"
box=${box%%.*}
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
    grep -q "$box\\.destroy()" "$WORK/app.log" && break
    sleep 0.1
done
grep -q "$box\\.destroy()" "$WORK/app.log" || fail "the error box did not close"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the error box"

# The close button at the right of Qt's title bar. Qt's decoration acts on
# a click only where the pointer was seen to hover first; on a busy machine
# that takes a few tries. Once the window is gone, the program must end.
window=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("Orvane Tree")' "$WORK/app.log" | head -n 1)
window=${window%%.*}
for _ in $(seq 10); do
    xdotool mousemove --window "$output" $((bx + bw - 19)) $((by + 12)) sleep 0.3 \
        mousemove --window "$output" $((bx + bw - 17)) $((by + 14)) sleep 0.5 click 1
    for _ in $(seq 30); do
        grep -q "$window\\.destroy()" "$WORK/app.log" && break 2
        sleep 0.1
    done
done
grep -q "$window\\.destroy()" "$WORK/app.log" || fail "the window did not close on a click on its close button"
wait_exit 10
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS' after its window closed"
echo "PASS: the window was at $left,$top on weston's screen; the tree took $commits commits"
