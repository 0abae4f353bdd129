#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine on a private X server:
# installed over an older version, which it replaces, into Program Files with
# an entry under the installed programs and one in the Start menu; the
# program started from the shortcut's target, in its working folder, grows
# the first tree, and ends on the window's close request once its error box
# is answered (tree_box_close in scripts/scenario.sh); the uninstall leaves
# no file and no registry key of the program.
#   msi_e2e.sh MSI WINDOWS_BUILD_DIR XCLOSEWINDOW WINEPREFIX
# shellcheck source=SCRIPTDIR/../../scripts/scenario.sh
source "$(dirname "$0")/../../scripts/scenario.sh"
# shellcheck source=SCRIPTDIR/wine.sh
source "$(dirname "$0")/wine.sh"
msi=$(realpath "$1") build=$2
x11_close_with "$3"
here=$(cd "$(dirname "$0")/../.." && pwd)
need_tools wixl

start_x 1280x1024
new_wine_prefix "$4"
programs="$WINEPREFIX/drive_c/Program Files/Orvane Tree"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The installed programs' entries named Orvane Tree: "KEY VERSION PUBLISHER".
entries() {
    wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ { key = $0; name = version = publisher = "" }
        $1 == "DisplayName" { name = substr($0, index($0, $3)) }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { publisher = substr($0, index($0, $3)) }
        name == "Orvane Tree" && version != "" && publisher != "" && !seen[key]++ {
            sub(/.*\\/, "", key); print key, version, publisher }' | sort -u
}

# An older version first, made from the same files.
"$here/scripts/windows-msi.sh" "$build" 0.9.0 "$WORK/older.msi"
wine msiexec /i "$WORK/older.msi" /qn || fail "the older installer failed"
[[ $(entries | awk '{ print $2 }') == 0.9.0 ]] || fail "the older version is not installed: $(entries)"

wine msiexec /i "$msi" /qn || fail "the installer failed"
mapfile -t installed < <(entries)
((${#installed[@]} == 1)) || fail "not one entry under the installed programs: ${installed[*]}"
read -r product version publisher <<<"${installed[0]}"
[[ $msi == *"-$version-win64.msi" ]] || fail "the entry's version $version is not the installer's"
[[ $publisher == "The Orvane Tree developers" ]] || fail "the entry's publisher is '$publisher'"
[[ -s $WINEPREFIX/drive_c/windows/Installer/$product/OrvaneTree.ico ]] || fail "the entry has no icon"
for file in orvane_tree.exe Qt6Widgets.dll platforms/qwindows.dll LICENSES.txt licences/LGPL-3.txt; do
    [[ -s $programs/$file ]] || fail "$file was not installed"
done
# Under Wine a shortcut for all users lands in the user's Start menu.
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Orvane Tree.lnk' | head -n 1)
[[ -n $shortcut ]] || fail "no Start menu entry"
grep -qi 'Program Files\\Orvane Tree\\orvane_tree.exe' <<<"$(strings "$shortcut")" ||
    fail "the Start menu entry does not start the installed program"

# Started as the shortcut starts it: its target, in the install folder.
cd "$programs" || fail "no folder $programs"
start_app wine 'C:\Program Files\Orvane Tree\orvane_tree.exe'
cd "$OLDPWD" || fail "no folder $OLDPWD"
X11_WINDOW=$(wine_window) || { echo "$X11_WINDOW"; exit 1; }
expect_window_layout "$X11_WINDOW"
tree_box_close after 60

wine msiexec /x "$msi" /qn || fail "the uninstall failed"
[[ ! -e $programs ]] || fail "the uninstall left $(find "$programs" | head -n 5)"
[[ -z $(entries) ]] || fail "the uninstall left the entry $(entries)"
wine reg query 'HKLM\Software\Orvane Tree' >/dev/null 2>&1 && fail "the uninstall left the registry key"
[[ -z $(find "$WINEPREFIX/drive_c" -iname '*orvane*') ]] ||
    fail "the uninstall left $(find "$WINEPREFIX/drive_c" -iname '*orvane*' | head -n 3)"
echo "PASS: installed over 0.9.0 as $product, started, removed"
