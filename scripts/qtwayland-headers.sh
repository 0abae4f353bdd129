#!/usr/bin/env bash
# Brings the private headers of Qt's Wayland client that the program's own
# Wayland frame is built with (platform/qt/WaylandFramePlugin.cpp) into the
# cache, from the source package of the qt6-wayland release installed, where
# the system ships them in no package of its own. The build looks for them
# there (platform/CMakeLists.txt); nothing here runs when it is configured.
# Run by scripts/setup.sh; needs no root and leaves /etc/apt alone (apt's
# source entries: scripts/source-entries.sh).
#   qtwayland-headers.sh          brings them, unless they are there
#   qtwayland-headers.sh --needed says by its status whether they are to be
#                                 brought (0: yes), changing nothing
# The cache: ${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree/, a folder for each
# release, named by Qt's own version of it (6.4.2), as the build names it.
set -euo pipefail

log() { echo "qtwayland-headers: $*" >&2; }

headers=(qwaylandabstractdecoration_p.h qwaylanddecorationplugin_p.h)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree

# The native architecture's package; a second architecture's is the same
# release (Multi-Arch: same), and the headers are the same text.
package=qt6-wayland-dev:$(dpkg --print-architecture)
if ! version=$(dpkg-query -W -f='${source:Version}' "$package" 2>/dev/null) || [[ -z $version ]]; then
    # Not installed yet: needed, unless the system ships the headers.
    [[ ${1:-} == --needed ]] && exit 0
    log "$package is not installed"
    exit 1
fi
upstream=$(dpkg-query -W -f='${source:Upstream-Version}' "$package") # 6.4.2
upstream=${upstream%%[+~]*}
include=$cache/qtwayland-$upstream-private/include

# Shipped by a package of the system's own (where there is one), or in the
# cache from an earlier run.
if dpkg-query -S "*/QtWaylandClient/private/${headers[1]}" >/dev/null 2>&1 ||
    [[ -f $include/.complete ]]; then
    [[ ${1:-} == --needed ]] && exit 1
    exit 0
fi
[[ ${1:-} == --needed ]] && exit 0

source "$(dirname "$0")/source-entries.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log "fetching the source of qt6-wayland $version for its private headers"
(cd "$work" && apt-get "${apt_source[@]}" source --download-only -qq "qt6-wayland=$version") >"$work/source.log" 2>&1 ||
    { cat "$work/source.log" >&2; exit 1; }
archive=$(find "$work" -maxdepth 1 -name 'qt6-wayland_*.orig.tar.*' | head -n 1)
[[ -n $archive ]] || { log "no upstream archive in the source of qt6-wayland $version"; exit 1; }
tar -xf "$archive" -C "$work" --wildcards "${headers[@]/#/*/src/client/}"
rm -rf "$include"
mkdir -p "$include/QtWaylandClient/private"
for h in "${headers[@]}"; do
    found=$(find "$work" -path "*/src/client/$h" | head -n 1)
    [[ -n $found ]] || { log "$h is not in the source of qt6-wayland $version"; exit 1; }
    install -m 644 "$found" "$include/QtWaylandClient/private/$h"
done
touch "$include/.complete"
log "the private headers of qt6-wayland $version are in $include"
