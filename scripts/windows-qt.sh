#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, MinGW-w64 with posix threads) from Debian's
# own source package of the Qt that is installed here, and GoogleTest for the
# same target, once; later runs find them in the cache and only print where
# they are. Prints the folder that holds both (the CMake prefix) as its last
# line.
#   windows-qt.sh
# The cache: ${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree/, one folder for each
# Qt version and set of configure options.
set -euo pipefail

# The native architecture's: with a second one, dpkg-query answers for each.
version=$(dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)") # 6.4.2+dfsg-10
upstream=${version%%[+-]*}                            # 6.4.2
jobs=${JOBS:-$(nproc)}

qt_options=(
    -release -xplatform win32-g++ -qt-host-path /usr -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-feature-network -no-feature-sql -no-feature-printsupport
    -no-feature-xml -no-feature-concurrent -no-feature-vulkan -no-feature-tabletevent
    -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype
    # Left out, to build in less time, is what neither the program nor its
    # tests use: the Direct2D platform plugin (the windows plugin and the
    # tests' offscreen one stay; Direct2D itself stays, which the DirectWrite
    # font database needs), the image plugins (only PNG is read, built into
    # Qt Gui; the zip ships no image plugin), style sheets, and the widgets,
    # dialogs, models and formats that are never shown or read. The Vista
    # style includes the input dialog's header: that dialog stays.
    -no-feature-direct2d1_1 -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-movie
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-undocommand -no-feature-systemtrayicon
    -no-feature-filesystemmodel -no-feature-style-stylesheet -no-feature-graphicsview
    -no-feature-mdiarea -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-colordialog
    -no-feature-fontdialog -no-feature-filedialog -no-feature-wizard
    -no-feature-errormessage -no-feature-progressdialog -no-feature-dial -no-feature-lcdnumber
    -no-feature-keysequenceedit -no-feature-fontcombobox -no-feature-commandlinkbutton
    -no-feature-splashscreen -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-treewidget -no-feature-tablewidget -no-feature-listwidget -no-feature-columnview
    -no-feature-datawidgetmapper -no-feature-sortfilterproxymodel -no-feature-filesystemwatcher
    -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel
)
compiler=x86_64-w64-mingw32-g++-posix
key=$(printf '%s\n' "$version" "$compiler" "${qt_options[@]}" | sha1sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree
prefix=$cache/qt-$upstream-win64-$key
work=$cache/work-$key

log() { echo "windows-qt: $*" >&2; }

if [[ -f $prefix/.complete ]]; then
    log "Qt $upstream for Windows is in $prefix"
    echo "$prefix"
    exit 0
fi

source "$(dirname "$0")/source-entries.sh"

mkdir -p "$work"
cd "$work"
src=$work/qt6-base-$upstream
if [[ ! -f $src/configure ]]; then
    log "fetching Debian's source of qt6-base $version"
    rm -rf "$work"/qt6-base-*
    apt-get "${apt_source[@]}" source -qq "qt6-base=$version" >"$work/source.log" 2>&1 ||
        { cat "$work/source.log"; exit 1; }
    [[ -d $src ]] || src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base*' | head -n 1)
fi

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER $compiler)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

log "building Qt $upstream for Windows with $jobs jobs (about 6 minutes at 6 cores, 15 at 2)"
rm -rf "$work/build" "$prefix"
mkdir -p "$work/build"
cd "$work/build"
"$src/configure" -prefix "$prefix" "${qt_options[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log"; exit 1; }
# Ninja's progress line, a line every few percent.
cmake --build . --parallel "$jobs" 2>&1 | tee "$work/build.log" |
    awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { p = int(100 * $2 / $3); if (p >= next_p) { printf "windows-qt: Qt %d %%\n", p > "/dev/stderr"; next_p = p + 5 } }'
[[ ${PIPESTATUS[0]} -eq 0 ]] || { grep -E 'error|FAILED' "$work/build.log" | tail -n 30; exit 1; }
cmake --install . >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log"; exit 1; }

log "building GoogleTest for Windows"
rm -rf "$work/gtest"
cmake -S /usr/src/googletest -B "$work/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=OFF >"$work/gtest.log" 2>&1 || { tail -n 30 "$work/gtest.log"; exit 1; }
if ! cmake --build "$work/gtest" --parallel "$jobs" >>"$work/gtest.log" 2>&1 ||
    ! cmake --install "$work/gtest" >>"$work/gtest.log" 2>&1; then
    tail -n 30 "$work/gtest.log"
    exit 1
fi

cp "$work/toolchain.cmake" "$prefix/toolchain.cmake"
touch "$prefix/.complete"
rm -rf "$work/build" "$work/gtest"
log "Qt $upstream for Windows is in $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
