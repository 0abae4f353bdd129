#!/usr/bin/env bash
# On a dense screen every press arrives at the device pixel it was made at.
# At scale factors 2 and 1.5 the real program on a real X server gets two
# presses at even device pixels, then two at the odd pixels one down and to
# the right: the second tree must be the first moved by exactly one device
# pixel, and the first must stand where it was pressed. Then presses on
# the paper's last device column and row (at factor 2 half a pixel before
# its edge, where Qt's rounding leaves the window) start bases like any.
#   hidpi_e2e.sh PROGRAM XCLOSEWINDOW
# shellcheck source=SCRIPTDIR/../../scripts/x11.sh
source "$(dirname "$0")/../../scripts/x11.sh"
program=$1 xclose=$2

expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [[ $got == "$4" ]] || fail "scale $scale: pixel $2,$3 of $(basename "$1") is $got, not $4 ($5)"
}

# Waits until the window's picture differs from FILE, then until the
# program is at rest and the picture has stopped changing, into SHOT: on a
# loaded machine the presses may be taken late, and the picture from before
# them is as still as a finished tree. A tree that grows on beyond the
# paper's edge leaves the picture still too, and a press then would end a
# base of its own; with the pause at 0 a drawing keeps the program busy
# (see settled_paper in scripts/scenario.sh).
#   tree_shot FILE SHOT
# The pictures are of the window with the pause field and its caption
# blotted out: the field's caret blinks once it has had the focus.
#   window_shot FILE
window_shot() {
    import -window "$win" "$1" && mogrify -fill black -draw "rectangle 0,0 $((w / 3)),$((h / 6))" "$1"
}
window_changed() {
    window_shot "$WORK/now.png"
    [[ $(differing "$1" "$WORK/now.png") != 0 ]]
}
drawn() {
    at_rest && settled_shot 10 "$1" window_shot && at_rest
}
tree_shot() {
    poll 30 window_changed "$1" || fail "scale $scale: the presses changed nothing"
    poll 30 drawn "$2" || fail "scale $scale: the tree did not stop growing"
}

# scale, then the base start and end in device pixels, well inside the paper
# and away from the pause field, so that the whole tree is on the paper.
for run in "2 700 1000 800 1000" "1.5 500 800 600 800"; do
    read -r scale x1 y1 x2 y2 <<<"$run"
    start_x 2560x1600
    QT_SCALE_FACTOR=$scale start_app "$program"
    win=$(wait_window "Orvane Tree") || fail "scale $scale: no window"
    read -r _ _ w h < <(window_geometry "$win")
    # The pause at 0 (the field's point in device pixels).
    read -r FIELD_X FIELD_Y < <(awk -v f="$scale" 'BEGIN { printf "%d %d\n", 80 * f, 34 * f }')
    type_pause_into "$win" 0
    xdotool mousemove --window "$win" $((w - 2)) $((h - 2))
    settled_shot 10 "$WORK/start.png" window_shot || fail "scale $scale: the window did not settle"

    click_at "$win" "$x1" "$y1"
    click_at "$win" "$x2" "$y2"
    xdotool mousemove --window "$win" $((w - 2)) $((h - 2))
    tree_shot "$WORK/start.png" "$WORK/even.png"
    click_at "$win" $((x1 + 1)) $((y1 + 1))
    click_at "$win" $((x2 + 1)) $((y2 + 1))
    xdotool mousemove --window "$win" $((w - 2)) $((h - 2))
    tree_shot "$WORK/even.png" "$WORK/odd.png"

    # The first square's left edge is the base start's column.
    expect_pixel "$WORK/even.png" "$x1" $((y1 - 10)) 0,0,0 "the outline at the even start"
    expect_pixel "$WORK/even.png" $((x1 - 1)) $((y1 - 10)) 255,255,255 "left of it"
    expect_pixel "$WORK/odd.png" $((x1 + 1)) $((y1 - 9)) 0,0,0 "the outline at the odd start"
    expect_pixel "$WORK/odd.png" "$x1" $((y1 - 9)) 255,255,255 "left of it"

    # The odd tree is the even one, one pixel down and to the right. The
    # pause field and its caption, which do not move, are blotted out.
    blot=(-fill black -draw "rectangle 0,0 $((w / 3)),$((h / 6))")
    convert "$WORK/even.png" -crop $((w - 1))x$((h - 1))+0+0 +repage "${blot[@]}" "$WORK/even-cut.png"
    convert "$WORK/odd.png" -crop $((w - 1))x$((h - 1))+1+1 +repage "${blot[@]}" "$WORK/odd-cut.png"
    moved=$(differing "$WORK/even-cut.png" "$WORK/odd-cut.png")
    [[ $moved == 0 ]] || fail "scale $scale: the odd tree is not the even one moved by a pixel ($moved pixels differ)"
    [[ $(differing "$WORK/even.png" "$WORK/odd.png") != 0 ]] || fail "scale $scale: the trees did not move"

    # From the top right device pixel leftwards: the tree hangs down, its
    # first square's right edge on the last column. Along the last row
    # rightwards: it grows up, the square's bottom edge on the last row.
    click_at "$win" $((w - 1)) 0
    click_at "$win" $((w - 121)) 0
    xdotool mousemove --window "$win" $((w / 2)) $((h / 2))
    tree_shot "$WORK/odd.png" "$WORK/column.png"
    expect_pixel "$WORK/column.png" $((w - 1)) 60 0,0,0 "the square's outline on the last column"
    expect_pixel "$WORK/column.png" $((w - 60)) 60 255,255,0 "inside that square"
    click_at "$win" 0 $((h - 1))
    click_at "$win" 120 $((h - 1))
    xdotool mousemove --window "$win" $((w / 2)) $((h / 2))
    tree_shot "$WORK/column.png" "$WORK/row.png"
    expect_pixel "$WORK/row.png" 60 $((h - 1)) 0,0,0 "the square's outline on the last row"
    expect_pixel "$WORK/row.png" 60 $((h - 60)) 255,255,0 "inside that square"

    "$xclose" "$win"
    wait_exit 10
    [[ $EXIT_STATUS == 0 ]] || fail "scale $scale: the program ended with '$EXIT_STATUS'"
    stop_x
    echo "scale $scale: the odd presses moved the tree by one device pixel; the last column and row take presses"
done
echo "PASS"
