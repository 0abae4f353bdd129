#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that a task needs, and only those that
# are missing; for building the program, the private headers of Qt's
# Wayland client besides, where the system ships them in no package (into
# the cache, from the source package: scripts/qtwayland-headers.sh). Prints
# what it installs, in one line. On a system without apt-get it only says
# so: install the equivalents by hand. Names that Debian 12, Debian 13 and
# Ubuntu 24.04 all have.
#   setup.sh [run|test|windows|arm64|debian13]
# run (the default): building and running the program; test: besides, the
# tests, benchmarks and packaging; windows: besides, the Windows build and
# its tests; arm64: besides, the arm64 build (Debian's multiarch packages
# for arm64 beside the native ones) and the emulator its tests run in;
# debian13: making the minimal Debian 13 that `make test-debian13` runs in.
set -euo pipefail

run_packages=(
    # build
    cmake ninja-build g++ make
    qt6-base-dev qt6-base-private-dev libgl-dev
    # Qt's platform for a Wayland desktop, and what the program's own frame
    # for it is built with; libxcb, for pacing repaints on X11
    qt6-wayland qt6-wayland-dev libxcb1-dev
    # unpacking the source of Qt's Wayland client for its private headers
    # (a minimal system has no xz)
    xz-utils
)
test_packages=(
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # a real X server for the end-to-end tests, and tools to drive and read it
    xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev openbox
    # the Wayland compositors to test in (weston, GNOME's, KDE's, sway), and
    # the user switch sway needs to run as a user other than root
    weston mutter kwin-wayland kwin-style-breeze sway util-linux
    # the plain Wayland client the benchmarks set the program against (the
    # X11 one takes libxcb, as the program does), and the X server's damage
    # reports, by which the benchmarks see when pixels reach the screen
    libwayland-dev wayland-protocols libxcb-damage0-dev
    # the accessibility bus, and a client of it that reads what the program says
    dbus at-spi2-core python3-pyatspi
    # sanitizers, fuzzing, formatting and the linters
    clang libclang-rt-dev clang-format clang-tidy shellcheck
    # packaging and its checks
    dpkg-dev desktop-file-utils appstream lintian
    # a font that is there on every machine, so text metrics are stable
    fonts-dejavu-core
    # Qt's translations of its own texts, which the program loads
    qt6-translations-l10n
)
windows_packages=(
    # the cross compiler, and Debian's source of Qt to build for Windows
    g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
    # the installer
    wixl
    # the tests and the program under Wine, with Wine's own fonts
    wine wine64 unzip fonts-wine
)
# NAME:arm64 is the package for arm64, installed beside the native one.
arm64_packages=(
    # the cross compiler, and what the program and its tests link, for arm64
    crossbuild-essential-arm64 pkgconf:arm64
    qt6-base-dev:arm64 qt6-base-private-dev:arm64 libgl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    libx11-dev:arm64 libxtst-dev:arm64 libxcb1-dev:arm64
    # Qt's Wayland platform for the arm64 program, and the emulator
    qt6-wayland:arm64 qt6-wayland-dev:arm64 qemu-user
)
debian13_packages=(
    # a minimal Debian 13 made from the archive apt uses, and the tools that
    # run the tests in namespaces of their own (unshare, ip)
    debootstrap util-linux iproute2
)
case ${1:-run} in
run) packages=("${run_packages[@]}") purpose="building and running the program" ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}")
    purpose="building the program, its tests, benchmarks and packages" ;;
windows) packages=("${windows_packages[@]}") purpose="the Windows build and its tests under Wine" ;;
arm64) packages=("${arm64_packages[@]}") purpose="the arm64 build and its emulator" ;;
debian13) packages=("${debian13_packages[@]}") purpose="making a minimal Debian 13 to test in" ;;
*) echo "setup: usage: setup.sh [run|test|windows|arm64|debian13]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: no apt-get here; make sure these (or their equivalents) are installed:"
    echo "  ${packages[*]}"
    exit 0
fi
here=$(dirname "$0")

# Qt's Wayland client's private headers, where the system has a package of
# them (Debian 13 may): installed with the rest, for each architecture the
# program is built for. Elsewhere they are taken from the source package.
private_headers=qt6-wayland-private-dev
case ${1:-run} in
run | test) apt-cache show "$private_headers" >/dev/null 2>&1 && packages+=("$private_headers") ;;
arm64) apt-cache show "$private_headers" >/dev/null 2>&1 && packages+=("$private_headers:arm64") ;;
esac

# A package counts as installed when it is for the architecture asked for:
# this machine's, or the one after its name's colon (or for all).
# dpkg-query answers once per architecture a package is installed for: on a
# machine with a second one (i386 for Wine, arm64 for a cross build) twice.
native=$(dpkg --print-architecture)
installed() {
    local name=${1%%:*} arch=$native status
    [[ $1 == *:* ]] && arch=${1#*:}
    status=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null || true)
    grep -qE "^($arch|all) install ok installed\$" <<<"$status"
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
# The headers from the source package: for building the program natively,
# unless its package is there or on its way.
headers=false
if [[ ${1:-run} == run || ${1:-run} == test ]] && [[ " ${packages[*]} " != *" $private_headers "* ]] &&
    "$here/qtwayland-headers.sh" --needed; then
    headers=true
fi
[[ ${#missing[@]} -eq 0 && $headers == false ]] && exit 0

line="setup:"
if [[ ${#missing[@]} -gt 0 ]]; then
    line+=" installing the ${#missing[@]} packages that $purpose need and that are missing"
    line+=" (with what they depend on): ${missing[*]}"
    [[ $headers == true ]] && line+=";"
fi
if [[ $headers == true ]]; then
    line+=" taking the private headers of Qt's Wayland client from the source package of"
    line+=" qt6-wayland (no package has them here) into ${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree/"
fi
echo "$line"

if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "setup: installing needs root: run this as root, or install sudo" >&2; exit 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    if [[ ${1:-} == arm64 ]] && ! grep -qx arm64 <<<"$(dpkg --print-foreign-architectures)"; then
        # Libraries of both architectures must be of one version, so apt may
        # upgrade some of the native ones to the archive's newest.
        echo "setup: adding arm64 as a second architecture of dpkg (dpkg --add-architecture arm64)"
        "${sudo[@]}" dpkg --add-architecture arm64
    fi
    # apt-get waits for a lock another apt-get or dpkg holds, up to ten
    # minutes: dpkg's with apt's own option; the package lists' lock, which
    # apt-get update does not wait for (apt 2.6), and any other by trying
    # again.
    apt_get() {
        local deadline=$((SECONDS + 600)) errors
        errors=$(mktemp)
        until "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errors"; do
            if ! grep -qE '/lock(-frontend)?\b' "$errors" || ((SECONDS >= deadline)); then
                cat "$errors" >&2
                rm -f "$errors"
                return 1
            fi
            [[ -n ${waiting:-} ]] || echo "setup: waiting for another apt-get or dpkg to finish"
            waiting=1
            sleep 2
        done
        cat "$errors" >&2
        rm -f "$errors"
    }
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ $headers == true ]]; then
    "$here/qtwayland-headers.sh"
fi
