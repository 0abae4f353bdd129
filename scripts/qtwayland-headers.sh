#!/usr/bin/env bash
# Takes the private headers of Qt's Wayland client that the program's own
# Wayland frame is built with (platform/qt/WaylandFramePlugin.cpp) from
# Debian's source of the qt6-wayland release installed here, once; Debian
# ships none. Later runs find them in the cache. Prints the folder to give
# the compiler (it holds QtWaylandClient/private/) as its last line.
#   qtwayland-headers.sh
# The cache: ${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree/, one folder for
# each release.
set -euo pipefail

# The source version of the native architecture's package; a second
# architecture's must be the same release (Multi-Arch: same).
version=$(dpkg-query -W -f='${source:Version}' "qt6-wayland-dev:$(dpkg --print-architecture)") # 6.4.2-1
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree
include=$cache/qtwayland-$version-private/include
headers=(qwaylandabstractdecoration_p.h qwaylanddecorationplugin_p.h)

log() { echo "qtwayland-headers: $*" >&2; }

if [[ -f $include/.complete ]]; then
    echo "$include"
    exit 0
fi
source "$(dirname "$0")/source-entries.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log "fetching Debian's source of qt6-wayland $version for its private headers"
(cd "$work" && apt-get source --download-only -qq "qt6-wayland=$version") >"$work/source.log" 2>&1 ||
    { cat "$work/source.log" >&2; exit 1; }
archive=$(find "$work" -maxdepth 1 -name 'qt6-wayland_*.orig.tar.*' | head -n 1)
[[ -n $archive ]] || { log "no upstream archive in Debian's source of qt6-wayland $version"; exit 1; }
tar -xf "$archive" -C "$work" --wildcards "${headers[@]/#/*/src/client/}"
rm -rf "$include"
mkdir -p "$include/QtWaylandClient/private"
for h in "${headers[@]}"; do
    found=$(find "$work" -path "*/src/client/$h" | head -n 1)
    [[ -n $found ]] || { log "$h is not in Debian's source of qt6-wayland $version"; exit 1; }
    install -m 644 "$found" "$include/QtWaylandClient/private/$h"
done
touch "$include/.complete"
log "the private headers of qt6-wayland $version are in $include"
echo "$include"
