# shellcheck shell=bash
# Helpers for the tests of the Windows program under Wine, sourced after
# scripts/scenario.sh: a new prefix, the program's window and its layout.

need_tools wine

# Makes a new Wine prefix in $1 and exports it. After start_x: Wine's first
# process stays for the prefix and keeps the display it was started with.
new_wine_prefix() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    unset WINEPATH
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
    at_exit 'wineserver -k'
    # Debian's Wine (8.0) leaves a new prefix's Fonts folder empty and the
    # fonts of fonts-wine unused, so that GDI falls back to a serif font of
    # the host where Windows has its sans-serif one (Tahoma, in Wine's set).
    # They go where Windows keeps its fonts.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    if compgen -G "/usr/share/wine/fonts/*.ttf" >/dev/null && ! compgen -G "$fonts/*.ttf" >/dev/null; then
        mkdir -p "$fonts"
        cp /usr/share/wine/fonts/*.ttf "$fonts/"
    fi
}

shown_or_ended() {
    window_shown "Orvane Tree" || { app_alive || fail "the program ended before its window showed"; false; }
}

# Prints the id of the window "Orvane Tree" of the program started with
# start_app, waiting for it: the first start in a new prefix is slow.
wine_window() {
    poll 60 shown_or_ended || fail "no window 'Orvane Tree' appeared"
}

# The window as Windows lays it out: a client area of 800 x 600, and the
# caption's text left-aligned with the edit (at 16,24) and ending 3 pixels
# above it.
expect_window_layout() {
    local win=$1 w h caption
    read -r _ _ w h < <(window_geometry "$win")
    [[ "$w x $h" == "800 x 600" ]] || fail "client area is $w x $h, not 800 x 600"
    # Once the window is drawn: Wine maps it before it paints.
    settled_shot 30 "$WORK/start.png" import -window "$win" || fail "the window's picture did not settle"
    # The extent of the caption's dark pixels, above the edit.
    caption=$(convert "$WORK/start.png" -crop 300x24+0+0 +repage -threshold 50% -format '%@' info:)
    read -r _ ch cx cy <<<"$(tr 'x+' '  ' <<<"$caption")"
    ((cx == 16 && cy + ch == 21)) ||
        fail "the caption's text is at $caption, not left at 16 and ending at row 20, 3 pixels above the edit"
}
