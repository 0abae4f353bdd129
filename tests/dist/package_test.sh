#!/usr/bin/env bash
# Builds the Debian package from a finished build, installs it into a scratch
# root and checks what it holds: the program, its desktop entry and metainfo
# (both valid), its icons in the theme's sizes, its manual page, change log
# and copyright, and its dependencies on the Qt 6 runtime; and that Debian's
# checker, lintian, finds nothing to warn of.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root"

id=org.orvanetree.OrvaneTree
[[ -x $root/usr/bin/orvane_tree ]] || fail "no program in /usr/bin"
[[ -f $root/usr/share/applications/$id.desktop ]] || fail "no desktop entry"
[[ -f $root/usr/share/metainfo/$id.metainfo.xml ]] || fail "no metainfo"
# The icon theme's sizes, and a scalable picture; no size the theme does not list.
icons=$(cd "$root/usr/share/icons/hicolor" && ls -d -- */ | tr -d / | sort -V | tr '\n' ' ')
[[ $icons == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable " ]] ||
    fail "icon sizes: $icons"
for size in 16 22 24 32 48 64 128 256; do
    [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png ]] || fail "no ${size}px icon"
done
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
[[ -f $root/usr/share/man/man1/orvane_tree.1.gz ]] || fail "no manual page"
[[ -f $root/usr/share/doc/orvane-tree/copyright && -f $root/usr/share/doc/orvane-tree/changelog.gz ]] ||
    fail "no copyright or change log"

# desktop-file-validate exits 0 on some errors: its output must hold no error.
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1 || true)
grep -qE 'error' <<<"$out" && fail "desktop entry: $out"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "metainfo: $(cat "$work/as.log")"
grep -qE '^[EWI]:' "$work/as.log" && fail "metainfo: $(cat "$work/as.log")"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep -qE '^[EW]:' "$work/lintian.log" && fail "lintian: $(cat "$work/lintian.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || fail "does not depend on $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == orvane-tree ]] || fail "package name"
for recommended in qt6-wayland qt6-translations-l10n; do
    grep -q "$recommended" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "does not recommend $recommended"
done
# Nothing of the build, the tests or the benchmarks goes with it.
extra=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -vE '^\./usr/(bin/orvane_tree|share/(applications|metainfo|icons|man/man1|doc/orvane-tree)/)' | grep -v '/$' || true)
[[ -z $extra ]] || fail "unexpected files: $extra"
echo "PASS: $(basename "$deb"), depends: $depends"
