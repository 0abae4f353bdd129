#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ source a
# build compiles (its compile_commands.json), moc's and uic's files left out,
# the project's headers with them; fails on any finding.
#   tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
jobs=${2:-$(nproc)}
tidy=$(command -v clang-tidy || command -v clang-tidy-14) || { echo "SKIP: clang-tidy is not installed"; exit 77; }
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json: configure the build first"; exit 1; }
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -v -e '_autogen/' -e "^$build/" | sort -u)
[[ ${#sources[@]} -gt 0 ]] || { echo "tidy: no sources in $build/compile_commands.json"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$jobs" "$tidy" -p "$build" --quiet --header-filter="^$src/(platform|tree|ui|tests|bench|tools)/" \
        >"$out" 2>&1 || status=$?
# clang-tidy counts the warnings it hides (those of other headers) on stderr.
grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e '^Use -header-filter' -e '^$' "$out" || true
if [[ $status != 0 ]]; then
    echo "FAIL: clang-tidy found the above in the sources of $build"
    exit 1
fi
echo "PASS: clang-tidy found nothing in ${#sources[@]} sources"
