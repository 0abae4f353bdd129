#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a folder of
# its own and started under Wine, with nothing else on its library path, on a
# private X server. Two clicks grow the tree, a pause text that is not a
# number brings up the error box, and a close request ends it with status 0.
#   zip_e2e.sh ZIP XCLOSEWINDOW WINEPREFIX
source "$(dirname "$0")/../../scripts/xsession.sh"
zip=$1 xclose=$2
command -v wine >/dev/null || { echo "SKIP: wine is not installed"; exit $SKIP; }
command -v unzip >/dev/null || { echo "SKIP: unzip is not installed"; exit $SKIP; }

unzip -q "$zip" -d "$WORK/unpacked"
exe=$(find "$WORK/unpacked" -name orvane_tree.exe)
[[ -n $exe ]] || fail "no orvane_tree.exe in the zip"

# A GUI program (no console window), with its nine icon images and its
# version among its resources.
objdump=x86_64-w64-mingw32-objdump
if command -v "$objdump" >/dev/null; then
    headers=$("$objdump" -p "$exe")
    grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "orvane_tree.exe is not a GUI program"
    # The resource type 3 (icon images), and in the line after it their number.
    icons=$(awk '/Entry: ID: 0x000003,/ { getline; print $NF; exit }' <<<"$headers")
    [[ $icons == 9 ]] || fail "orvane_tree.exe has ${icons:-no} icon images, not 9"
    version=$(strings -el "$exe" | grep -A1 -x ProductVersion | tail -n 1)
    [[ -n $version ]] || fail "orvane_tree.exe has no version information"
    [[ $zip == *"-$version-win64.zip" ]] || fail "version $version is not the zip's"
fi

# Wine's first process stays for the prefix and keeps the display it was
# started with: the X server comes first, and the prefix is new.
start_x 1280x1024
prefix=$(realpath -m "$3")
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
unset WINEPATH
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
cleanup_wine() { wineserver -k 2>/dev/null || true; cleanup; }
trap cleanup_wine EXIT

start_app wine "$exe"
win=
for _ in $(seq 120); do # the first start in a new prefix is slow
    win=$(xdotool search --onlyvisible --name '^Orvane Tree$' 2>/dev/null | head -n 1 || true)
    [[ -n $win ]] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.5
done
[[ -n $win ]] || fail "no window 'Orvane Tree' appeared"
read -r _ _ w h < <(window_geometry "$win")
[[ "$w x $h" == "800 x 600" ]] || fail "client area is $w x $h, not 800 x 600"

click_at "$win" 100 500
click_at "$win" 200 500
xdotool mousemove --window "$win" 790 590
shot_when_settled "$win" "$WORK/tree.png" 60 || fail "the tree did not stop growing"
expect_first_tree "$WORK/tree.png"

# A pause text that is not a number: the box comes up on the next tree.
click_at "$win" 80 34
xdotool key ctrl+a type x
click_at "$win" 300 500
click_at "$win" 400 500
wait_window orvane_tree 30 >/dev/null || fail "no error box appeared"
xdotool key Return
wait_gone orvane_tree 15
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the error box"

"$xclose" "$win"
wait_exit 30
[[ $EXIT_STATUS == 0 ]] || fail "the program ended with '$EXIT_STATUS'"
echo "PASS"
