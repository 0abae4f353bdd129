#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format
# says, or when shellcheck finds anything in a shell script (those named
# *.sh or *.sh.in, and those that start with a shell's #!), at any severity;
# .shellcheckrc has its settings. With --fix, formats the C++ sources
# instead.
# The C++ sources are kept formatted by clang-format 14 (Debian 12's);
# clang-format 19 (Debian 13's) wraps short lambdas in calls otherwise, and
# no layout satisfies both. With another release the C++ check is skipped,
# and says so; shellcheck runs with any.
set -euo pipefail
cd "$(dirname "$0")/.."
kept_with=14
for tool in clang-format shellcheck; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
release=$(clang-format --version | sed -nE 's/.*clang-format version ([0-9]+).*/\1/p')
# The project's files: those git knows of (tracked or not ignored) in a
# clone, else all but the build folders.
if git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    mapfile -t files < <(find . -path './build*' -prune -o -path ./.git -prune -o -type f -printf '%P\n')
fi
sources=() scripts=()
for file in "${files[@]}"; do
    [[ -f $file ]] || continue # deleted, not yet committed
    case $file in
    *.cpp | *.h) sources+=("$file") ;;
    *.sh | *.sh.in) scripts+=("$file") ;;
    *) [[ $(head -c 64 "$file" | tr -d '\0' | head -n 1) =~ ^\#!.*[/\ ](ba)?sh$ ]] && scripts+=("$file") ;;
    esac
done
if [ "${1:-}" = --fix ]; then
    if [[ $release != "$kept_with" ]]; then
        echo "format: clang-format $release formats otherwise than clang-format $kept_with," \
            "with which the sources are kept: nothing changed" >&2
        exit 1
    fi
    clang-format -i "${sources[@]}"
    echo "formatted ${#sources[@]} files"
    exit 0
fi
failed=0
if [[ $release == "$kept_with" ]]; then
    clang-format --dry-run -Werror "${sources[@]}" || failed=1
fi
shellcheck "${scripts[@]}" || failed=1
if [[ $failed == 0 && $release != "$kept_with" ]]; then
    echo "SKIP: the C++ formatting, checked with clang-format $kept_with only (this is clang-format" \
        "$release, which formats otherwise); ${#scripts[@]} shell scripts clean"
    exit 77
elif [[ $failed == 0 ]]; then
    echo "PASS: ${#sources[@]} C++ files formatted, ${#scripts[@]} shell scripts clean"
else
    echo "FAIL: see above (make format formats the C++ sources)"
fi
exit $failed
