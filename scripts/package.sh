#!/usr/bin/env bash
# Builds the Debian package the way Debian builds programs: with the compiler
# and linker flags dpkg-buildflags gives (all hardening on: stack protector,
# fortified functions, full RELRO with immediate binding, PIE), no RUNPATH,
# stripped as dh_strip strips, and reproducibly: its times are the date of
# the newest entry of dist/debian/changelog (SOURCE_DATE_EPOCH, as Debian's
# own package builds set it), never a file's time or the clock, and the
# folders it is built in are mapped out of the binary, so two builds of one
# source give the same bytes, from a git clone or a copy without git, in
# any folder. Leaves BUILD_DIR/orvane-tree_VERSION_ARCH.deb. With a toolchain
# file, a cross build for its architecture (cmake/aarch64-linux-gnu.cmake).
#   package.sh BUILD_DIR [TOOLCHAIN_FILE]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "$1")
toolchain=${2:+$(realpath "$2")}
# The flags are those of the architecture built for.
flags=(dpkg-buildflags)
cross=()
if [[ -n $toolchain ]]; then
    triplet=$(basename "$toolchain" .cmake)
    flags=(env CC="$triplet-gcc" dpkg-architecture -t "$triplet" -c dpkg-buildflags)
    cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
fi
# dpkg-buildflags maps the folder it runs in out of the binary's paths; the
# build folder is mapped too, so that builds in two folders are the same.
cd "$src"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l dist/debian/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Release, but optimised as dpkg-buildflags says (-O2) rather than CMake (-O3).
mkdir -p "$build"
cmake -S "$src" -B "$build" "${generator[@]}" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_RPATH=ON \
    -DCMAKE_CXX_FLAGS="$("${flags[@]}" --get CPPFLAGS) $("${flags[@]}" --get CXXFLAGS) -ffile-prefix-map=$build=build" \
    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_EXE_LINKER_FLAGS="$("${flags[@]}" --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$("${flags[@]}" --get LDFLAGS)" \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/orvane-tree_*.deb
