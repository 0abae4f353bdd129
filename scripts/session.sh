# shellcheck shell=bash
# The session of a script that runs the program: its work folder, the
# processes it starts and their end, waiting with a deadline, failing with
# what tells why, and reading pictures. Sourced by scripts/x11.sh, which the
# end-to-end tests, the benchmarks and the screenshot script source.

set -euo pipefail

SKIP=77 # the status of a test that cannot run here (CTest's SKIP_RETURN_CODE)
WORK=$(mktemp -d)
APP_PID=
EXIT_STATUS= # set by wait_exit
SPAWNED=()      # every process a script started, in order
AT_EXIT=()      # commands to run at the end, before those processes are ended
FAIL_REPORTS=() # commands that say, when a script fails, how what it runs is

# The one exit trap: the commands asked for, then the processes the script
# started that are still its own (an ended one's number may be another's
# by now), the last first, then its folder; kept in ORVANE_KEEP_WORK, where
# that names a folder, to look at its pictures and logs.
cleanup() {
    local i pid
    for ((i = ${#AT_EXIT[@]} - 1; i >= 0; i--)); do
        eval "${AT_EXIT[i]}" 2>/dev/null || true
    done
    for ((i = ${#SPAWNED[@]} - 1; i >= 0; i--)); do
        pid=${SPAWNED[i]}
        [[ $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') == "$$" ]] && kill "$pid" 2>/dev/null
    done
    if [[ -n ${ORVANE_KEEP_WORK:-} ]]; then
        mkdir -p "$ORVANE_KEEP_WORK" && cp -r "$WORK/." "$ORVANE_KEEP_WORK/" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Ends the script as skipped, saying why.
skip() {
    echo "SKIP: $*"
    exit $SKIP
}

# Skips unless every command named is installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# Ends the script as failed: says what failed, what the program wrote, and
# how the servers it runs on are, then once more what failed, so that the
# last line of a failed test says it.
fail() {
    local report
    echo "FAIL: $*"
    # The end of it: a Wayland client's log holds its whole protocol.
    [[ -s $WORK/app.log ]] && { echo "--- the program said (the last 200 lines):"; tail -n 200 "$WORK/app.log"; }
    for report in "${FAIL_REPORTS[@]}"; do
        "$report" || true
    done
    echo "FAIL: $*"
    exit 1
}

# A command that fails unchecked ends the script (set -e) through fail,
# which names the line of the script (the step) and the command that failed
# there, with its status; not in a subshell, whose failure its shell sees.
# (Without this, a tool's error, such as xdotool's X error for a window
# that has gone, would be the test's last words.)
failed_unchecked() {
    local status=$? command=$BASH_COMMAND top=$((${#FUNCNAME[@]} - 1)) line step where
    ((BASHPID == $$)) || return "$status"
    trap - ERR
    line=${BASH_LINENO[top - 1]}
    step=$(sed -n "${line}s/^[[:space:]]*//p" "${BASH_SOURCE[top]}" 2>/dev/null || true)
    where="$(basename "${BASH_SOURCE[top]}") line $line"
    [[ -n $step && $step != "$command" ]] && where+=" ($step)"
    ((top == 1)) || where+=", in ${FUNCNAME[1]} at $(basename "${BASH_SOURCE[1]}") line ${BASH_LINENO[0]}"
    fail "$where: '$command' ended with status $status"
}
set -E
trap failed_unchecked ERR

# Runs a command in the background, with the redirections given to this
# call, and records it for the cleanup; sets SPAWNED_PID to its process id.
spawn() {
    "$@" &
    SPAWNED_PID=$!
    SPAWNED+=("$SPAWNED_PID")
}

# The nanoseconds the main thread of process PID has been running or ready
# to run (waiting for a processor) so far; 0 once it has ended.
#   busy_ns PID
busy_ns() {
    local ran waited
    read -r ran waited _ 2>/dev/null <"/proc/$1/task/$1/schedstat" || { echo 0; return; }
    echo $((ran + waited))
}

# Whether the program (APP_PID) has been running or ready to run for more
# than a tenth of the time since SINCE (microseconds), having been BUSY
# (busy_ns) then.
#   busy_since SINCE BUSY
busy_since() {
    local busy=$(($(busy_ns "${APP_PID:-0}") - $2))
    ((busy * 10 > (${EPOCHREALTIME/[.,]/} - $1) * 1000))
}

# Whether the program (APP_PID) is at rest: over a tenth of a second it
# was running or ready to run for under a tenth of that time.
at_rest() {
    local busy since=${EPOCHREALTIME/[.,]/}
    busy=$(busy_ns "${APP_PID:-0}")
    sleep 0.1
    ! busy_since "$since" "$busy"
}

# Asks for a command (a string, evaluated) to be run at the end.
at_exit() {
    AT_EXIT+=("$1")
}

# Ends a process this script spawned and waits for it.
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Runs a command again and again, every 50 ms, until it succeeds or SECONDS
# (whole seconds) have passed; fails in that case.
poll() {
    local seconds=$1
    shift
    local deadline=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))
    until "$@"; do
        ((${EPOCHREALTIME/[.,]/} < deadline)) || return 1
        sleep 0.05
    done
}

# Under LeakSanitizer, full stacks for the programs started after this:
# Qt's libraries keep no frame pointers, so a short stack of what they
# allocate ends in them, without the function or library the suppressions
# (tests/sanitizers/lsan.supp) name; and Qt may unload a plugin (a Wayland
# client's) before the leaks are reported. They make every allocation many
# times slower, which the timed tests feel: so only where they are needed.
full_leak_stacks() {
    [[ -n ${LSAN_OPTIONS:-} && $LSAN_OPTIONS != *fast_unwind_on_malloc=0* ]] &&
        export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
    return 0
}

# Whether the Qt here is 6.8 or later, whose desktop services leave a leak
# that only a full stack tells: told by the name of its core library's file.
qt_leaks_deep() {
    local lib
    for lib in /usr/lib/*/libQt6Core.so.6.* /usr/lib/libQt6Core.so.6.*; do
        [[ $lib =~ libQt6Core\.so\.6\.([0-9]+) ]] && ((BASH_REMATCH[1] >= 8)) && return 0
    done
    return 1
}

# Starts the program; its output goes to $WORK/app.log. A Wayland client,
# and any with Qt 6.8 or later, with full leak stacks (above).
start_app() {
    if [[ ${QT_QPA_PLATFORM:-} == wayland* ]] || qt_leaks_deep; then
        full_leak_stacks
    fi
    spawn "$@" >"$WORK/app.log" 2>&1
    APP_PID=$SPAWNED_PID
}

# Whether the program is still running.
app_alive() {
    kill -0 "$APP_PID" 2>/dev/null
}

# Waits up to $1 seconds for the program to end; sets EXIT_STATUS to its exit
# status, or to "timeout". Not for a command substitution: only this shell
# can wait for its child.
wait_exit() {
    EXIT_STATUS=timeout
    if poll "$1" eval '! app_alive'; then
        EXIT_STATUS=0
        # shellcheck disable=SC2034 # read by the scripts that wait
        wait "$APP_PID" || EXIT_STATUS=$?
        APP_PID=
    fi
}

# Prints the colour of a pixel of a picture as "R,G,B".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Prints the number of pixels that differ between two pictures.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Takes screenshots with a command (COMMAND FILE) into FILE, a quarter of a
# second apart, until two in a row are the same, for at most SECONDS: the
# picture has stopped changing. Their pixels are compared, not their files:
# a PNG file holds the second it was written in, so two pictures of the same
# window written in different seconds differed, and on a loaded machine,
# where a picture can take a second, none matched.
#   settled_shot SECONDS FILE COMMAND...
SHOT_BEFORE=
same_as_before() {
    local out=$1 now
    shift
    sleep 0.2
    "$@" "$out"
    now=$(convert "$out" ppm:- | md5sum)
    [[ $now == "$SHOT_BEFORE" ]] && return 0
    SHOT_BEFORE=$now
    return 1
}
settled_shot() {
    local seconds=$1 out=$2
    shift 2
    SHOT_BEFORE=
    poll "$seconds" same_as_before "$out" "$@"
}
