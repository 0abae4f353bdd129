#!/usr/bin/env bash
# Builds the Debian package from a finished build, installs it into a scratch
# root and checks what it holds: the program, its desktop entry and metainfo
# (both valid), its icons, and its dependencies on the Qt 6 runtime.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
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
for size in 16 20 24 32 40 48 64 128 256; do
    [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png ]] || fail "no ${size}px icon"
done

# desktop-file-validate exits 0 on some errors: its output must hold no error.
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1 || true)
grep -qE 'error' <<<"$out" && fail "desktop entry: $out"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "metainfo: $(cat "$work/as.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || fail "does not depend on $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == orvane-tree ]] || fail "package name"
grep -q qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "does not recommend qt6-wayland"
# Nothing of the build, the tests or the benchmarks goes with it.
extra=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -vE '^\./usr/(bin/orvane_tree|share/(applications|metainfo|icons)/)' | grep -v '/$' || true)
[[ -z $extra ]] || fail "unexpected files: $extra"
echo "PASS: $(basename "$deb"), depends: $depends"
