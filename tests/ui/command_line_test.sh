#!/usr/bin/env bash
# The program's command line, read before Qt starts, so that no window
# system is needed: asked for its help or its version it prints it and ends
# with status 0; an argument that is neither its own nor Qt's, or an option
# of Qt's without its value, is named in one line on the error stream, with
# the status 2 of a bad usage; an answer it cannot write is named in one
# line, as the system's tools do, with the status 1 of a failure; so is a
# window system platform that cannot start (on Windows: with no box of Qt's
# that would wait for an answer before it). A Windows
# program runs under its emulator (Wine), and prints Windows' line ends.
#   command_line_test.sh VERSION PROGRAM [ARGUMENT...]
set -euo pipefail
version=$1
shift
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# A Windows program (under Wine) tells itself by its line ends.
windows=0
QT_QPA_PLATFORM=nosuch "$@" --version 2>/dev/null </dev/null | grep -q $'\r' && windows=1
# A pipe nobody reads: its reader has ended long before the rows run.
exec {unread}> >(exec true)

# name | arguments | status | the standard output | the error stream (grep -E)
# | "posix" where the row means nothing to a Windows program (a closed
# stream is one it never had, and it shows its answer in a box instead)
while IFS='|' read -r name args status out err only; do
    [[ $only == posix && $windows == 1 ]] && continue
    got=0
    # No window system: a command line that got past the check would fail
    # to start Qt (status 1), not end with the status expected.
    eval "QT_QPA_PLATFORM=nosuch \"\$@\" $args" >"$work/out" 2>"$work/err" </dev/null || got=$?
    tr -d '\r' <"$work/out" >"$work/out.txt"
    tr -d '\r' <"$work/err" >"$work/err.txt"
    problem=
    [[ $got == "$status" ]] || problem="status $got, not $status"
    [[ -z $problem && -n $out ]] && ! grep -qE -- "$out" "$work/out.txt" && problem="its output is not /$out/"
    [[ -z $problem && -z $out && -s $work/out.txt ]] && problem="it wrote to the standard output"
    if [[ -z $problem && -n $err ]]; then
        [[ $(wc -l <"$work/err.txt") == 1 ]] && grep -qE -- "$err" "$work/err.txt" ||
            problem="its error stream is not one line /$err/"
    fi
    [[ -z $problem && -z $err && -s $work/err.txt ]] && problem="it wrote to the error stream"
    if [[ -n $problem ]]; then
        echo "FAIL $name: $problem"
        sed 's/^/    /' "$work/out.txt" "$work/err.txt"
        failed=1
    else
        echo "ok   $name"
    fi
done <<CASES
--help|--help|0|^Usage: orvane_tree |
its options|--help|0|^  -h, --help |
the environment|--help|0|QT_SCALE_FACTOR|
the screens' factors|--help|0|QT_SCREEN_SCALE_FACTORS|
-h|-h|0|^Usage: orvane_tree |
--version|--version|0|^orvane_tree $version\$|
after Qt's options|-platform offscreen -reverse --style=fusion --version|0|^orvane_tree $version\$|
an unknown option|--nosuch|2||^orvane_tree: unknown option '--nosuch'; see 'orvane_tree --help'\$
help with a value|--help=foo|2||unknown option '--help=foo'
one dash for two|-version|2||unknown option '-version'
an argument|paper.png|2||unexpected argument 'paper.png'
a Qt option without its value|-platform|2||option '-platform' needs a value
the version to a full disk|--version >/dev/full|1||^orvane_tree: write error: No space left on device\$
the help to a closed output|--help >&-|1||^orvane_tree: write error: Bad file descriptor\$|posix
the help to a pipe nobody reads|--help >&$unread|1||^orvane_tree: write error: Broken pipe\$|posix
no error stream either|--version >/dev/full 2>&-|1|||posix
a full error stream too|--version >/dev/full 2>/dev/full|1|||
a platform that is not there|-platform nosuch|1||^orvane_tree: cannot start the window system platform "nosuch"; choose another
CASES
[[ $failed == 0 ]] && echo PASS
exit $failed
