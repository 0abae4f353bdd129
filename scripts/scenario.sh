# shellcheck shell=bash
# The scenarios the end-to-end tests of every platform share, written
# against one driver interface, and the drivers behind it: one per window
# system, chosen by WINDOW_SYSTEM.
#   x11                            X11 (scripts/x11.sh): a Linux program's
#                                  window, or a Windows program's under Wine
#   weston, mutter, kwin, sway     a Wayland compositor nested in the X
#                                  server (scripts/wayland.sh)
# What the scenarios ask of a driver, through drive OPERATION ARGUMENTS:
#   start_app PROGRAM [ARGS]  starts the program and waits for its window
#                             (the X11 driver also takes a window started
#                             otherwise: X11_WINDOW, as under Wine)
#   press X Y                 presses on the paper, in the paper's pixels
#   type_pause TEXT           types TEXT into the pause field, over what is there
#   paper_shot FILE           a picture of the paper, 800 x 600: a PPM, whatever
#                             its name says (the tests read it back often, and
#                             a PPM is read in half the time of a PNG)
#   box_up                    whether the error box is up
#   answer_box                presses its OK
#   request_close             asks the window system to close the window
#   close_held_back LINE      whether the window system kept the close request
#                             made since line LINE of the program's log from
#                             the window, behind a modal box
# Adding a Wayland compositor is adding its driver in scripts/wayland.sh.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"

WINDOW_SYSTEM=x11

drive() {
    local operation=$1
    shift
    case $WINDOW_SYSTEM in
    x11) "x11_$operation" "$@" ;;
    *) "wayland_$operation" "$@" ;;
    esac
}

# Makes NAME the window system the scenarios drive; a compositor is started
# in the X server (start_x first), with an output of SIZE (WIDTHxHEIGHT,
# 1280x1024 unless told).
#   use_window_system NAME [SIZE]
use_window_system() {
    [[ $1 == x11 ]] || start_compositor "$1" "${2:-1280x1024}"
    WINDOW_SYSTEM=$1
}

# Checks a picture of the paper for the tree grown from presses at (100,500)
# and (200,500).
expect_first_tree() {
    local shot=$1 x y want what got
    while read -r x y want what; do
        got=$(pixel "$shot" "$x" "$y")
        [[ $got == "$want" ]] || fail "paper pixel $x,$y is $got, not $want ($what)"
    done <<'PIXELS'
150 450 255,255,0 inside the first square
100 450 0,0,0 the first square's outline
150 380 0,0,0 inside the first triangle
150 550 255,255,255 below the base
700 550 255,255,255 the paper right of the tree
200 350 255,255,0 inside the second square
PIXELS
}

# The pause field's rectangle on the paper, "LEFT,TOP RIGHT,BOTTOM".
FIELD_RECT='14,22 156,48'

# Makes the scenarios run the program at scale factor FACTOR
# (QT_SCALE_FACTOR; 1 for none): the paper is FACTOR times as large in
# device pixels, the pixels its pictures and presses count in, and the
# pause field lies elsewhere on it.
use_scale() {
    local factor=$1
    if [[ $factor == 1 ]]; then
        unset QT_SCALE_FACTOR
        PAPER_WIDTH=800 PAPER_HEIGHT=600 FIELD_X=80 FIELD_Y=34 FIELD_RECT='14,22 156,48'
        return
    fi
    export QT_SCALE_FACTOR=$factor
    read -r PAPER_WIDTH PAPER_HEIGHT FIELD_X FIELD_Y FIELD_RECT < <(awk -v f="$factor" 'BEGIN {
        # The field covers the device pixels of its own, and a pixel more.
        printf "%d %d %d %d %d,%d %d,%d\n", 800 * f, 600 * f, 80 * f, 34 * f,
            int(14 * f) - 1, int(22 * f) - 1, int(157 * f + 0.999), int(49 * f + 0.999) }')
}

# Copies a picture of the paper without the pause field (FILE COPY, COPY
# any output convert takes), whose caret blinks, and whose frame shows where
# the focus is.
without_field() {
    convert "$1" -fill black -draw "rectangle $FIELD_RECT" "$2"
}

# Prints how many pixels of two pictures of the paper differ, but for the
# pause field, in one process (the tests compare often); or, where they
# cannot be compared (convert would compare what two sizes share), why.
paper_differing() {
    local out
    out=$(convert "$1" "$2" -fill black -draw "rectangle $FIELD_RECT" -format '%wx%h ' -write info: \
        -metric AE -compare -format '%[distortion]' info: 2>&1) || true
    # A count of a million and more comes as 1.90322e+06.
    if [[ $out =~ ^([0-9]+x[0-9]+)\ ([0-9]+x[0-9]+)\ ([0-9.]+(e\+[0-9]+)?)$ &&
        ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" ]]; then
        printf '%.0f\n' "${BASH_REMATCH[3]}"
    else
        echo "not comparable: $out"
    fi
}

# Takes pictures of the paper into FILE until three in a row are the same
# but for the field, with the program at rest between them, for at most
# SECONDS: the tree has stopped growing. (Two in a row can be the same while
# a loaded machine holds the program back.) A tree can go on growing beyond
# the paper's edges, where its picture no longer changes, and a press then
# ends a base of its own. So the program (APP_PID, if set) must also have
# been running or ready to run for at most a tenth of the time since the
# last picture: a drawing is all the time, also while it yields to a loaded
# machine after each element (three quarters of it measured with two busy
# processes per processor); an idle program, its field's cursor blinking,
# took under 5 ms in 400 ms there. While the program is busy no picture is
# taken: a drawing is watched at a tenth of a second, and the first
# picture comes as soon as it is over. With SEEN, the picture paper_changed
# took last is the first of the three (the program's time is counted from
# before it was taken).
#   settled_paper SECONDS FILE [SEEN]
PAPER_BEFORE=
PAPER_SAME=0
PAPER_SINCE= # when a picture the next one counts on was taken, and
PAPER_BUSY=  # the program's time then (busy_ns)
paper_unchanged() {
    local now busy since
    busy=${PAPER_BUSY:-$(busy_ns "${APP_PID:-0}")} since=${PAPER_SINCE:-${EPOCHREALTIME/[.,]/}}
    PAPER_SINCE='' PAPER_BUSY=''
    sleep 0.1
    if busy_since "$since" "$busy"; then
        PAPER_SAME=0 PAPER_BEFORE=
        return 1
    fi
    drive paper_shot "$1"
    # Of the pixels: a PNG file holds the times its source was made at.
    now=$(without_field "$1" rgb:- | md5sum)
    if busy_since "$since" "$busy"; then
        PAPER_SAME=0
    elif [[ $now == "$PAPER_BEFORE" ]]; then
        PAPER_SAME=$((PAPER_SAME + 1))
    else
        PAPER_SAME=0
    fi
    PAPER_BEFORE=$now
    ((PAPER_SAME >= 2))
}
settled_paper() {
    PAPER_BEFORE='' PAPER_SAME=0 PAPER_SINCE='' PAPER_BUSY=''
    if [[ -n ${3:-} ]]; then
        PAPER_BEFORE=$(without_field "$3" rgb:- | md5sum)
        PAPER_SINCE=$CHANGED_SINCE PAPER_BUSY=$CHANGED_BUSY
    fi
    poll "$1" paper_unchanged "$2"
}

# Whether the paper's picture now differs from the picture FILE but for the
# field: a press has been taken. The picture is $WORK/changing.png, taken
# after CHANGED_SINCE, when the program's time was CHANGED_BUSY.
#   paper_changed FILE
CHANGED_SINCE=
CHANGED_BUSY=
paper_changed() {
    CHANGED_SINCE=${EPOCHREALTIME/[.,]/} CHANGED_BUSY=$(busy_ns "${APP_PID:-0}")
    drive paper_shot "$WORK/changing.png"
    (($(paper_differing "$1" "$WORK/changing.png") > 0))
}

# The scenario of every platform's end-to-end test of the program's window,
# started with drive start_app: two presses grow the first tree, whose
# pixels are checked (and, with a CHECK command, also by it, given the
# tree's picture); a pause text that is not a number brings up the error box
# on the next tree, and once it is answered the program goes on; then a
# close request, made before the next error box comes, while it is up or
# once it is answered (WHEN: before, during or after), ends the program with
# status 0, once that box is answered.
#   tree_box_close WHEN [SECONDS [CHECK...]]   (SECONDS for each wait; 30 unless told)
tree_box_close() {
    local when=$1 seconds=${2:-30}
    shift $(($# < 2 ? $# : 2))
    drive press 100 500
    drive press 200 500
    settled_paper "$seconds" "$WORK/tree.png" || fail "the tree did not stop growing"
    expect_first_tree "$WORK/tree.png"
    (($# == 0)) || "$@" "$WORK/tree.png"

    drive type_pause x
    drive press 300 500
    drive press 400 500
    poll "$seconds" drive box_up || fail "no error box appeared"
    drive answer_box
    poll "$seconds" eval '! drive box_up' || fail "the error box did not close"
    app_alive || fail "the program ended after the error box"

    # After an error the base's start stays: one press grows the tree again,
    # and brings up the box again.
    drive press 400 500
    case $when in
    before)
        drive request_close
        poll "$seconds" drive box_up || fail "no error box after the press and the close request"
        drive answer_box
        ;;
    during)
        poll "$seconds" drive box_up || fail "no error box after the press"
        sleep 0.3
        local since
        since=$(($(wc -l <"$WORK/app.log") + 1))
        drive request_close
        sleep 0.5
        app_alive || fail "the program ended while its error box was up"
        drive answer_box
        # A compositor may give the window behind a modal box no pointer
        # events (mutter 48, for the box Qt 6.8 declares modal): the close
        # request never reached the program, so the user closes the window
        # once the box is answered.
        if drive close_held_back "$since"; then
            poll "$seconds" eval '! drive box_up' || fail "the error box did not close"
            echo "on $WINDOW_SYSTEM the window behind the modal box took no pointer: closed after the box"
            drive request_close
        fi
        ;;
    after)
        poll "$seconds" drive box_up || fail "no error box after the press"
        drive answer_box
        poll "$seconds" eval '! drive box_up' || fail "the error box did not close"
        drive request_close
        ;;
    esac
    wait_exit "$seconds"
    [[ $EXIT_STATUS == 0 ]] ||
        fail "after a close request $when the error box and its OK, the program ended with '$EXIT_STATUS'"
}

# The tree (100,500)-(200,500) grown at a long pause (PAUSE ms), watched in
# pictures of the paper taken as fast as they come: each of its first COUNT
# elements must come on the screen by itself, one pause after the one
# before, so that every prefix of the tree is seen in turn, none skipped
# and none out of order. TREE_PREFIXES (tests/e2e/TreePrefixes.cpp) names
# a pixel for each element that tells whether it is shown. Two elements
# that appear between two pictures taken less than a pause apart came
# together; between pictures further apart (a loaded machine) they may
# have come in turn unseen, and tell nothing: at least half of the
# elements must be seen coming that way. The rest of the tree is then
# drawn at pause 0.
#   every_prefix_seen TREE_PREFIXES PAUSE COUNT
every_prefix_seen() {
    local prefixes=$1 pause=$2 count=$3 format='' k x y colour seen=0 shown got deadline
    local began before=0 after told=0
    local -a want=() order=()
    while read -r k x y colour; do
        want[k]=$colour
        format+="%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)] "
    done < <("$prefixes" 100 500 200 500 "$count") || fail "no pixels to tell the elements by"
    drive type_pause "$pause"
    drive press 100 500
    drive press 200 500
    deadline=$((SECONDS + 30 + count * pause * 3 / 1000))
    while ((seen < count)); do
        ((SECONDS < deadline)) || fail "at pause $pause the screen showed the prefixes ${order[*]} of the first $count elements, and no more in time"
        began=${EPOCHREALTIME/[.,]/}
        drive paper_shot "$WORK/prefix.png"
        after=${EPOCHREALTIME/[.,]/}
        read -r -a got < <(convert "$WORK/prefix.png" -format "$format\n" info:)
        # The first elements shown, and none beyond them.
        shown=0
        while ((shown < count)) && [[ ${got[shown]} == "${want[shown + 1]}" ]]; do
            shown=$((shown + 1))
        done
        for ((k = shown + 1; k <= count; k++)); do
            [[ ${got[k - 1]} != "${want[k]}" ]] ||
                fail "at pause $pause the screen showed element $k without element $((shown + 1))"
        done
        if ((shown != seen)); then
            ((shown > seen)) || fail "at pause $pause the screen went back from $seen elements to $shown"
            # The pictures before and now, from the start of the one before.
            if ((after - before < pause * 1000)); then
                ((shown == seen + 1)) ||
                    fail "at pause $pause the screen went from $seen elements to $shown at once (seen in turn: ${order[*]})"
                told=$((told + shown - seen))
                order+=("$shown")
            else
                order+=("($shown)")
            fi
            seen=$shown
        fi
        before=$began
    done
    ((told * 2 >= count)) ||
        fail "at pause $pause the pictures came too slowly to tell: $told of $count elements seen coming in less than a pause (${order[*]})"
    echo "at pause $pause each of the first $count elements came on the screen by itself: ${order[*]} (in brackets: after pictures more than a pause apart)"
    drive type_pause 0
    settled_paper 60 "$WORK/prefix.png" || fail "the tree did not stop growing after the pause went to 0"
}

# Presses on the paper's outermost pixels: its four corners and a point of
# each edge, each as the first and as the second press of a base whose
# other end is a point further in. Rows are named NAME-first and
# NAME-second; ORVANE_EDGE_ROWS (an extended regular expression, found in
# the names) picks some, all unless set.
EDGE_PRESSES='
top-left      0   0   60  60
top-right     799 0   739 60
bottom-left   0   599 60  539
bottom-right  799 599 739 539
top           780 0   780 80
left          0   300 80  300
right         799 300 719 300
bottom        400 599 400 519
'

# Prints the rows picked, one a line: "ROW X1 Y1 X2 Y2", the presses in order.
# On a larger paper (use_scale) the points of the right half and the lower
# half keep their distance from the right and the bottom edge.
edge_rows() {
    local name x y inx iny
    while read -r name x y inx iny; do
        [[ -n $name ]] || continue
        echo "$name-first $x $y $inx $iny"
        echo "$name-second $inx $iny $x $y"
    done <<<"$EDGE_PRESSES" | awk -v picked="${ORVANE_EDGE_ROWS:-.}" -v dx=$((PAPER_WIDTH - 800)) \
        -v dy=$((PAPER_HEIGHT - 600)) '$1 ~ picked {
            for (i = 2; i <= 5; i += 2) {
                if ($i >= 400) $i += dx
                if ($(i + 1) >= 300) $(i + 1) += dy
            }
            print
        }'
}

# What the program asked of the compositor since line $1 of its log that a
# press on the paper should not have caused.
frame_requests() {
    tail -n +"$1" "$WORK/app.log" | { grep -oE 'xdg_toplevel[@#][0-9]+\.(move|resize|show_window_menu)\(' || true; } |
        sed -E 's/[@#][0-9]+//; s/\($//' | sort | uniq -c | awk '{ printf "%s%s x %d", (NR > 1 ? ", " : ""), $2, $1 }'
}

# Presses at (X1,Y1) and then at (X2,Y2), with the paper's picture before
# them in $WORK/edge-before.png: a loaded machine may take the presses late,
# and the picture from before them must not pass for the row's tree.
#   edge_press X1 Y1 X2 Y2
edge_press() {
    drive paper_shot "$WORK/edge-before.png"
    drive press "$1" "$2"
    drive press "$3" "$4"
}

# Presses a row of the table and compares the tree with the picture FILE:
# succeeds if it differs, with how in EDGE_DIFFERS; fails if it is the same.
#   edge_row_differs FILE X1 Y1 X2 Y2
EDGE_DIFFERS=
edge_row_differs() {
    local line differ how requests
    EDGE_DIFFERS=
    line=$(($(wc -l <"$WORK/app.log") + 1))
    edge_press "$2" "$3" "$4" "$5"
    # A window that the compositor moves with the pointer never settles.
    if ! poll 15 paper_changed "$WORK/edge-before.png"; then
        how="the presses changed nothing on the paper"
    elif settled_paper 15 "$WORK/edge.png" "$WORK/changing.png"; then
        differ=$(paper_differing "$1" "$WORK/edge.png")
        [[ $differ == 0 ]] && return 1
        how="$differ pixels differ from X11's"
    else
        how="the paper's picture did not settle in 15 s"
    fi
    requests=$(frame_requests "$line")
    EDGE_DIFFERS="$how${requests:+; the program asked the compositor for $requests}"
}

# The table of edge presses, with the program started by drive start_app
# and its pause at 0: record DIR keeps each row's picture of the paper in
# DIR; compare DIR checks that each row's picture is the one kept there,
# says which rows differ and how, and fails if any does. The program is
# started again (PROGRAM...) after a row that failed: a press it lost
# leaves its next base half set.
#   edge_presses record|compare DIR PROGRAM...
edge_presses() {
    local mode=$1 dir=$2 row x1 y1 x2 y2 attempt how failed=() rows=0
    shift 2
    mkdir -p "$dir"
    convert -size "${PAPER_WIDTH}x$PAPER_HEIGHT" xc:white "$WORK/blank.png"
    while read -r row x1 y1 x2 y2; do
        rows=$((rows + 1))
        if [[ $mode == record ]]; then
            edge_press "$x1" "$y1" "$x2" "$y2"
            poll 30 paper_changed "$WORK/edge-before.png" ||
                fail "$row: the presses at ($x1,$y1) and ($x2,$y2) changed nothing on $WINDOW_SYSTEM"
            settled_paper 30 "$dir/$row.png" "$WORK/changing.png" || fail "$row: the tree did not stop growing"
            # A row whose tree is off the paper could not tell a lost press.
            (($(paper_differing "$dir/$row.png" "$WORK/blank.png") > 100)) ||
                fail "$row: the presses at ($x1,$y1) and ($x2,$y2) grow no tree to compare on $WINDOW_SYSTEM"
            continue
        fi
        [[ -f $dir/$row.png ]] || fail "$row: there is no picture of it on X11 in $dir"
        # A press a frame takes fails its row every time; a fully loaded
        # machine now and then spoils one picture. So a row that fails is
        # tried once more, in a program started anew, and counts only if it
        # fails again.
        for attempt in 1 2; do
            how=
            edge_row_differs "$dir/$row.png" "$x1" "$y1" "$x2" "$y2" || break
            how=$EDGE_DIFFERS
            echo "edge press $row, try $attempt: presses at ($x1,$y1) then ($x2,$y2): $how"
            stop "$APP_PID"
            drive start_app "$@"
            drive type_pause 0
        done
        if [[ -z $how ]]; then
            echo "edge press $row: as on X11"
        else
            failed+=("$row: presses at ($x1,$y1) then ($x2,$y2): $how")
        fi
    done < <(edge_rows)
    ((rows > 0)) || fail "no edge press row matches ORVANE_EDGE_ROWS='${ORVANE_EDGE_ROWS:-}'"
    ((${#failed[@]} == 0)) ||
        fail "on $WINDOW_SYSTEM ${#failed[@]} of $rows edge presses differ from X11: $(printf '\n  %s' "${failed[@]}")"
}
