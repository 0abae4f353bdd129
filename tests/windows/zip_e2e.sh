#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a folder of
# its own and started under Wine, with nothing else on its library path, on a
# private X server. It holds its licences, its manifest and its resources;
# a start that fails says why in a box of its own; its window is laid out
# as Windows lays it out; then the scenario of every
# platform (tree_box_close in scripts/scenario.sh): two clicks grow the tree,
# a pause text that is not a number brings up the error box, and a close
# request (a WM_CLOSE posted, as Windows' tools post it) made while the next
# box is up ends the program with status 0 once the box is answered.
#   zip_e2e.sh ZIP XCLOSEWINDOW WINEPREFIX POST_CLOSE
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
# shellcheck source=SCRIPTDIR/wine.sh
source "$(dirname "$0")/wine.sh"
zip=$1 post_close=$4
need_tools unzip

unzip -q "$zip" -d "$WORK/unpacked"
exe=$(find "$WORK/unpacked" -name orvane_tree.exe)
[[ -n $exe ]] || fail "no orvane_tree.exe in the zip"
folder=$(dirname "$exe")

# The licences: the program's, and for every library shipped its licence and
# its source in LICENSES.txt, with the texts it names.
for file in LICENSE.txt README.txt LICENSES.txt licences/LGPL-3.txt licences/GPL-3.txt; do
    [[ -s $folder/$file ]] || fail "the zip has no $file"
done
while read -r dll; do
    grep -qxF "${dll#"$folder"/}" "$folder/LICENSES.txt" || fail "LICENSES.txt does not name ${dll#"$folder"/}"
done < <(find "$folder" -name '*.dll')
grep -o 'licences/[A-Za-z0-9.+_-]*\.txt' "$folder/LICENSES.txt" | sort -u | while read -r text; do
    [[ -s $folder/$text ]] || fail "LICENSES.txt names $text, which is not in the zip"
done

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
    # The application manifest (resource type 24, id 1) and what it says.
    [[ $(grep -A2 'Entry: ID: 0x000018,' <<<"$headers") == *'Entry: ID: 0x000001,'* ]] ||
        fail "orvane_tree.exe has no application manifest"
    manifest=$(strings "$exe" | sed -n '/<assembly /,/<\/assembly>/p')
    for what in supportedOS 'activeCodePage[^>]*>UTF-8' 'longPathAware[^>]*>true' 'level="asInvoker"'; do
        grep -q "$what" <<<"$manifest" || fail "the manifest does not say $what"
    done
    grep -q dpiAware <<<"$manifest" && fail "the manifest sets the DPI awareness, which is Qt's to set"
    copyright=$(strings -el "$exe" | grep -A1 -x LegalCopyright | tail -n 1)
    [[ $copyright == "$(grep -m1 '^Copyright ' "$folder/LICENSE.txt")" ]] ||
        fail "the copyright '$copyright' is not the licence's"
fi

start_x 1280x1024
new_wine_prefix "$3"

# A start that fails, as one from Explorer does: no console, no standard
# streams (a program that Wine's start runs has none; closed streams of the
# shell would be taken by Wine's own files). The program's own box says why
# (Qt's own box, titled "orvane_tree", with its advice to reinstall, would
# come first and hold it back); answered, the program ends with status 1.
spawn wine start /wait /unix "$exe" -platform nosuch </dev/null >/dev/null 2>&1
APP_PID=$SPAWNED_PID
box=$(wait_window "Orvane Tree" 60) || fail "the failed start showed no box of its own"
window_shown orvane_tree >/dev/null && fail "Qt's own box showed with the program's"
xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Return
wait_exit 20
[[ $EXIT_STATUS == 1 ]] || fail "the failed start ended with '$EXIT_STATUS', not 1, once its box was answered"
echo "a failed start: the program's own box, then the status 1"

start_app wine "$exe"
X11_WINDOW=$(wine_window) || { echo "$X11_WINDOW"; exit 1; }
expect_window_layout "$X11_WINDOW"
# A blocked window is disabled on Windows, where its close button does
# nothing, as under Wine; a close request comes from a program instead.
close_by_title() { wine "$post_close" "Orvane Tree"; }
x11_close_with close_by_title
tree_box_close during 60
echo "PASS"
