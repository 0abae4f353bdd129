#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format
# says; with --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 77; }
if git rev-parse --git-dir >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    files=$(find platform tree ui tests bench tools -name '*.cpp' -o -name '*.h')
fi
if [ "${1:-}" = --fix ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    echo "formatted $(wc -w <<<"$files") files"
    exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run -Werror $files
echo "PASS: $(wc -w <<<"$files") files formatted"
