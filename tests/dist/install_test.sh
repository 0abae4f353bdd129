#!/usr/bin/env bash
# cmake --install of a build puts the program and its desktop files in
# place, the program without a RUNPATH and without what only the Debian
# package holds (lintian's overrides), and the uninstall target removes
# every file it put there. Installs into a folder of its own (DESTDIR);
# the build's own install manifest is kept as it was.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
command -v readelf >/dev/null || { echo "SKIP: readelf is not installed"; exit 77; }
work=$(mktemp -d)
manifest=$build/install_manifest.txt
[[ -f $manifest ]] && cp -p "$manifest" "$work/manifest.kept"
restore() {
    if [[ -f $work/manifest.kept ]]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap restore EXIT
fail() { echo "FAIL: $*"; exit 1; }

root=$work/root prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
program=$root$prefix/bin/orvane_tree
[[ -x $program ]] || fail "no program in $prefix/bin"
[[ -f $root$prefix/share/applications/org.orvanetree.OrvaneTree.desktop ]] || fail "no desktop entry"
dynamic=$(readelf -d "$program")
grep -qE 'RUNPATH|RPATH' <<<"$dynamic" && fail "the program has a $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
[[ -e $root$prefix/share/lintian ]] && fail "lintian's overrides were installed outside a Debian package"
installed=$(find "$root" -type f | wc -l)

DESTDIR=$root cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    fail "uninstall: $(cat "$work/uninstall.log")"
left=$(find "$root" -type f -o -type l)
[[ -z $left ]] || fail "uninstall left: $left"
echo "PASS: $installed files installed and removed again"
