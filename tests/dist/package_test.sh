#!/usr/bin/env bash
# Builds the Debian package as make package does, from two copies of the
# source, and checks what it holds: the program, built as Debian builds
# programs (hardened, no RUNPATH, stripped), its desktop entry and metainfo
# (both valid), its icons in the theme's sizes, its manual page, the user's
# README, change log and copyright, and its dependencies on the Qt 6
# runtime, each named once; that
# Debian's checker, lintian, finds nothing to say, not even for information,
# but the caption's spelling, which the package overrides; and that the two
# builds are the same bytes. The copies are as two people would have them:
# without git, in folders of different names and depths, their files of
# different times and permissions (one checked out with a umask that lets
# the group write), one built inside its source folder and one outside.
#   package_test.sh SOURCE_DIR [TOOLCHAIN_FILE]   (the toolchain of a cross build)
set -euo pipefail
src=$1 toolchain=${2:-}
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags desktop-file-validate appstreamcli lintian readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Copies the source's files into a new folder: those git knows of (tracked or
# not ignored) in a clone, else all but the build folders.
copy_source() {
    local to=$1
    mkdir -p "$to"
    if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$src" ls-files -z --cached --others --exclude-standard |
            (cd "$src" && while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done) |
            tar -C "$src" --null -T - -cf -
    else
        tar -C "$src" --exclude=./.git --exclude='./build*' -cf - .
    fi | tar -C "$to" --touch -xf -
}
one=$work/one/orvane-tree two=$work/elsewhere/a/deeper/copy
copy_source "$one"
copy_source "$two"
find "$two" -exec touch -h -d '2001-02-03 04:05:06' {} +
chmod -R g+w "$two"
targets=(${toolchain:+"$toolchain"})
"$one/scripts/package.sh" "$one/build-package" "${targets[@]}" >"$work/one.log" 2>&1 ||
    fail "make package: $(cat "$work/one.log")"
"$two/scripts/package.sh" "$work/build-two" "${targets[@]}" >"$work/two.log" 2>&1 ||
    fail "make package: $(cat "$work/two.log")"
debs=("$one"/build-package/orvane-tree_*.deb)
deb=${debs[0]}
cmp "$deb" "$work"/build-two/orvane-tree_*.deb || fail "the packages of two copies of the source differ"
root=$work/root
dpkg-deb -x "$deb" "$root"

id=org.orvanetree.OrvaneTree
[[ -x $root/usr/bin/orvane_tree ]] || fail "no program in /usr/bin"
[[ -f $root/usr/share/applications/$id.desktop ]] || fail "no desktop entry"
[[ -f $root/usr/share/metainfo/$id.metainfo.xml ]] || fail "no metainfo"
# The icon theme's sizes, and a scalable picture; no size the theme does not list.
icons=$(find "$root/usr/share/icons/hicolor" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort -V | tr '\n' ' ')
[[ $icons == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable " ]] ||
    fail "icon sizes: $icons"
for size in 16 22 24 32 48 64 128 256; do
    [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png ]] || fail "no ${size}px icon"
done
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
[[ -f $root/usr/share/man/man1/orvane_tree.1.gz ]] || fail "no manual page"
for doc in copyright changelog.gz README.md; do
    [[ -f $root/usr/share/doc/orvane-tree/$doc ]] || fail "no $doc in /usr/share/doc/orvane-tree"
done
# The README is the user's: where to report, and nothing of building.
readme=$root/usr/share/doc/orvane-tree/README.md
grep -q '@' "$readme" || fail "the README names no one to report to"
! grep -qE 'make (run|test)|cmake ' "$readme" || fail "the README is the one for building"

# Hardened as Debian builds programs, without a RUNPATH or the compiler's notes.
# (Each output is read whole first: grep -q would leave a pipe early.)
program=$root/usr/bin/orvane_tree
header=$(readelf -h "$program") segments=$(readelf -lW "$program") dynamic=$(readelf -d "$program")
sections=$(readelf -SW "$program") symbols=$(readelf --dyn-syms -W "$program")
grep -q 'Type:.*DYN' <<<"$header" || fail "the program is not position-independent"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no RELRO"
grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "the program is not bound at once (-z now)"
grep -qE 'RUNPATH|RPATH' <<<"$dynamic" && fail "the program has a $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
grep -q '\.comment' <<<"$sections" && fail "the program has a .comment section"
grep -q __stack_chk_fail <<<"$symbols" || fail "the program has no stack protector"
grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "the program has no fortified functions"

# desktop-file-validate exits 0 on some errors: it must say nothing at all,
# not even a hint.
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1 || true)
[[ -z $out ]] || fail "desktop entry: $out"
# The metainfo and lintian's overrides are kept for Debian 12's AppStream
# 0.16 and lintian 2.116. AppStream 1.0 (Debian 13) wants a <developer> in
# place of <developer_name>, which 0.16 does not know, and lintian 2.122
# validates the metainfo with it and no longer finds the caption's spelling
# that the override answers: no files satisfy both. With other releases
# those checks are skipped, and the result says so.
skipped=()
appstream=$(appstreamcli --version | sed -nE 's/.*version:? ([0-9]+\.[0-9]+).*/\1/Ip')
if [[ $appstream == 0.16 ]]; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
        fail "metainfo: $(cat "$work/as.log")"
    grep -qE '^[EWI]:' "$work/as.log" && fail "metainfo: $(cat "$work/as.log")"
else
    skipped+=("the metainfo's validation (kept for AppStream 0.16; this is $appstream)")
fi
lintian=$(lintian --version | sed -nE 's/.* v?([0-9]+\.[0-9]+).*/\1/p')
if [[ $lintian == 2.116 ]]; then
    lintian -I --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
    grep -qE '^[EWI]:' "$work/lintian.log" && fail "lintian: $(cat "$work/lintian.log")"
else
    skipped+=("lintian (kept for lintian 2.116; this is $lintian)")
fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || fail "does not depend on $lib: $depends"
done
# The architecture built for: this machine's, or the cross build's.
arch=$(dpkg --print-architecture)
[[ -n $toolchain ]] && arch=$(dpkg-architecture -t "$(basename "$toolchain" .cmake)" -qDEB_HOST_ARCH 2>/dev/null)
# The program takes Qt's private interface, which holds within a release:
# it needs the very Qt release it was built with, through the package that
# names that release's private interface, which Qt's core library provides
# (qt6-base-abi on Debian 12, qt6-base-private-abi on Debian 13).
qt=$(dpkg-query -W -f='${Version}' "qt6-base-dev:$arch")
qt=${qt%%+*}
qt=${qt%%-*}
provided() { # the ABI packages, "NAME (= VERSION)", that the packages matching $1 provide
    dpkg-query -W -f='${Provides}\n' "$1" 2>/dev/null | tr ',' '\n' | sed -nE 's/^ *([a-z0-9-]+-abi \(= [^)]*\)).*/\1/p'
}
base_abi=$(provided "libqt6core6*:$arch" | head -n 1)
[[ -n $base_abi ]] || fail "Qt's core library names no ABI package of its release"
grep -qF "$base_abi" <<<"$depends" || fail "does not depend on Qt's private ABI, $base_abi: $depends"
# So does its Wayland frame, of Qt's Wayland client: where the library names
# its private interface's release (Debian 13), the package depends on that;
# elsewhere on this release of it, and a later one breaks it.
client_abi=$(provided "libqt6waylandclient6:$arch" | head -n 1)
if [[ -n $client_abi ]]; then
    grep -qF "$client_abi" <<<"$depends" ||
        fail "does not depend on the private ABI of Qt's Wayland client, $client_abi: $depends"
else
    grep -qF "libqt6waylandclient6 (>= $qt)" <<<"$depends" ||
        fail "does not depend on Qt's Wayland client of release $qt: $depends"
    [[ $(dpkg-deb -f "$deb" Breaks) == "libqt6waylandclient6 (>= "*"~)" ]] ||
        fail "does not break with a later release of Qt's Wayland client: $(dpkg-deb -f "$deb" Breaks)"
fi
# Each package it depends on named once.
twice=$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | sort | uniq -d)
[[ -z $twice ]] || fail "Depends names $twice more than once: $depends"
[[ $(dpkg-deb -f "$deb" Package) == orvane-tree ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Architecture) == "$arch" ]] || fail "the package is for $(dpkg-deb -f "$deb" Architecture), not $arch"
for recommended in qt6-wayland qt6-translations-l10n; do
    grep -q "$recommended" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "does not recommend $recommended"
done
# Nothing of the build, the tests or the benchmarks goes with it.
extra=$(dpkg-deb -c "$deb" | awk '{print $NF}' |
    grep -vE '^\./usr/(bin/orvane_tree|lib/orvane-tree/wayland-decoration-client/liborvane_wayland_frame\.so|share/(applications|metainfo|icons|man/man1|doc/orvane-tree)/|share/lintian/overrides/orvane-tree$)' |
    grep -v '/$' || true)
[[ -z $extra ]] || fail "unexpected files: $extra"
echo "PASS: $(basename "$deb"), depends: $depends"
for check in "${skipped[@]}"; do
    echo "SKIPPED: $check"
done
