#!/usr/bin/env bash
# The installed program on Wayland (weston, which draws no frames) takes its
# own window frame from the plugin installed beside it, unless the user
# names another (QT_WAYLAND_DECORATION). With the plugin's file removed, or
# one that cannot be loaded in its place (its folder kept), it says so in
# one line and goes on with Qt's frame. Installs the build into a folder of
# its own (DESTDIR); the build's own install manifest is kept as it was.
# EMULATOR runs a cross build's program (qemu-user for arm64).
#   frame_plugin_test.sh BUILD_DIR [EMULATOR]
# shellcheck source=SCRIPTDIR/../../scripts/wayland.sh
source "$(dirname "$0")/../../scripts/wayland.sh"
build=$1
read -r -a emulator <<<"${2:-}"
reason=$(compositor_unavailable weston) && skip "weston: $reason"

manifest=$build/install_manifest.txt
[[ -f $manifest ]] && cp -p "$manifest" "$WORK/manifest.kept"
restore_manifest() {
    if [[ -f $WORK/manifest.kept ]]; then cp -p "$WORK/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
}
AT_EXIT+=(restore_manifest)
root=$WORK/root
DESTDIR=$root cmake --install "$build" --prefix /usr/local >"$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$WORK/install.log")"
program=$root/usr/local/bin/orvane_tree
plugin=$(find "$root" -path '*/wayland-decoration-client/*.so' -print -quit)
[[ -n $plugin ]] || skip "the build has no Wayland frame plugin"

start_x 1100x900
start_compositor weston 1000x800

# The program's frame: its margins, 4 pixels beside and below the paper
# and a caption of 28 above, make a window of 808 x 632.
OWN_FRAME='set_window_geometry(0, 0, 808, 632)'

# Starts the installed program, waits for its window's size, and ends it;
# the lines it wrote but for the protocol's are in $WORK/said.
run_installed() {
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client start_app "${emulator[@]}" "$program"
    poll 30 grep -q 'set_window_geometry(' "$WORK/app.log" || fail "$1: no window came up"
    app_alive || fail "$1: the program ended"
    stop "$APP_PID"
    { grep -v '^\[' "$WORK/app.log" || true; } >"$WORK/said"
}

run_installed "installed"
grep -qF "$OWN_FRAME" "$WORK/app.log" || fail "the program's own frame was not used: $(grep -o 'set_window_geometry([^)]*)' "$WORK/app.log" | head -n 1)"
[[ ! -s $WORK/said ]] || fail "with its frame in place the program said: $(cat "$WORK/said")"

QT_WAYLAND_DECORATION=bradient run_installed "the user's choice"
grep -qF "$OWN_FRAME" "$WORK/app.log" && fail "the program's frame was used where the user named Qt's"

for case in missing broken; do
    cp -p "$plugin" "$WORK/plugin.kept"
    if [[ $case == missing ]]; then
        rm "$plugin"
        want="is missing"
    else
        echo "not a library" >"$plugin"
        want="cannot be loaded"
    fi
    run_installed "$case plugin"
    cp -p "$WORK/plugin.kept" "$plugin"
    if [[ $(wc -l <"$WORK/said") != 1 ]] || ! grep -q "Wayland frame .*$want.*; Qt's own frame" "$WORK/said"; then
        fail "with a $case plugin the program did not say so in one line: $(cat "$WORK/said")"
    fi
    grep -qF "$OWN_FRAME" "$WORK/app.log" && fail "with a $case plugin the program's frame was used"
    echo "$case plugin: $(cat "$WORK/said")"
done
echo "PASS"
