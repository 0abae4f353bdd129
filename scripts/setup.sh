#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build, the program and the tests
# need, and only those that are missing. Prints what it installs. On a system
# without apt-get it only says so: install the equivalents by hand.
set -euo pipefail

# With "windows": what the Windows build and its tests need besides.
packages=(
    # build
    cmake ninja-build g++ make
    qt6-base-dev libgl-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # a real X server for the end-to-end tests, and tools to drive and read it
    xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev openbox xclip
    # Wayland: Qt's platform for it, and a compositor to test it in
    qt6-wayland weston
    # the accessibility bus, and a client of it that reads what the program says
    dbus at-spi2-core python3-pyatspi
    # sanitizers, fuzzing and formatting
    clang-14 libclang-rt-14-dev clang-format
    # packaging and its checks
    dpkg-dev desktop-file-utils appstream lintian
    # a font that is there on every machine, so text metrics are stable
    fonts-dejavu-core
)
if [[ ${1:-} == windows ]]; then
    packages=(
        # the cross compiler, and Debian's source of Qt to build for Windows
        g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
        # the installer
        wixl
        # the tests and the program under Wine, with Wine's own fonts
        wine wine64 unzip fonts-wine
    )
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: no apt-get here; make sure these (or their equivalents) are installed:"
    echo "  ${packages[*]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
