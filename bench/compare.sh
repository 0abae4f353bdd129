#!/usr/bin/env bash
# Runs the drawing benchmark on the X server for an earlier commit and for
# the working tree, one after the other on the same X server, so that the two
# can be compared within one run. The earlier commit is built, with today's
# benchmark sources, in a worktree inside the build folder.
#   bench/compare.sh REV [BUILD_DIR]   (BUILD_DIR: a Release build of the working tree)
set -euo pipefail
cd "$(dirname "$0")/.."
rev=$1 build=${2:-build-release}
old=$build/compare-$(git rev-parse --short "$rev")
if [[ ! -d $old/src ]]; then
    mkdir -p "$old"
    git worktree add --detach "$old/src" "$rev" >/dev/null
fi
cp bench/*.cpp bench/*.h bench/CMakeLists.txt "$old/src/bench/"
cmake -S "$old/src" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$old/build" --target bench_paper >/dev/null
cmake --build "$build" --target bench_paper >/dev/null

source scripts/x11.sh
start_x 3840x2160
echo "== $rev ($(git log -1 --format=%s "$rev" | cut -c1-60))"
"$old/build/bench/bench_paper" "${@:3}" 2>&1 | sed -n '/^Ratios/,$p'
echo "== the working tree"
"$build/bench/bench_paper" "${@:3}" 2>&1 | sed -n '/^Ratios/,$p'
