#!/usr/bin/env bash
# Builds the Windows installer from a Windows build: the build's install
# tree (the same as the zip's), listed file by file, and the product of
# dist/windows/orvane-tree.wxs.
#   windows-msi.sh BUILD_DIR VERSION OUTPUT.msi
# VERSION is the product's (an older one makes an installer to upgrade from).
set -euo pipefail
build=$1 version=$2 output=$3
here=$(cd "$(dirname "$0")/.." && pwd)
command -v wixl >/dev/null || { echo "windows-msi: wixl (package wixl) is not installed" >&2; exit 1; }

work=$(mktemp -d "$build/msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/stage" >/dev/null
# The component ids come from the files' paths, so that each file keeps its
# id from one version to the next.
(cd "$work" && find stage -type f | LC_ALL=C sort |
    wixl-heat --prefix stage/ --directory-ref INSTALLDIR --component-group ProgramFiles \
        --var var.SourceDir --win64 >files.wxs)
# wixl takes the files' paths relative to the folder it runs in.
cp "$here/icons/orvane-tree.ico" "$here/dist/windows/orvane-tree.wxs" "$work/"
output=$(realpath -m "$output")
(cd "$work" && wixl -a x64 -D SourceDir=stage -D Version="$version" -D Win64=yes \
    -D Icon=orvane-tree.ico -o "$output" orvane-tree.wxs files.wxs)
