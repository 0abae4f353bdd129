#!/usr/bin/env bash
# Runs `make test` (both halves, the compositors included) in a minimal
# Debian 13 "trixie": the program is kept for Debian 12 and 13 alike.
#   debian13.sh [TARGET]   (another make target instead of test, such as
#                           bench-linux: the benchmarks there)
# The system is made once with debootstrap from the archive apt uses here
# and kept in the cache, ${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree/debian13/,
# with the packages the tests need (which scripts/setup.sh installs there,
# as on any machine). Each run copies the working tree (without its build
# folders) in afresh and runs the tests in namespaces of their own: a
# network namespace, so that the X servers, compositors and buses there
# (abstract sockets) never meet this machine's; a mount namespace, so that
# what is mounted for the run (/proc, /sys, /dev, /dev/pts, /dev/shm) goes
# with it; a PID namespace, so that no process of the run outlives it.
# Needs root (debootstrap, chroot, mounts); through sudo otherwise.
# DEBIAN13_MIRROR=URL takes another archive than apt's.
set -euo pipefail

log() { echo "debian13: $*" >&2; }

project=$(cd "$(dirname "$0")/.." && pwd)
cache=${DEBIAN13_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-tree}
root=$cache/debian13
inside=/root/orvane-tree

# Inside the namespaces (the script runs itself there, see below): mounts
# the system's file systems into the root, runs a command there, and takes
# the mounts down again whatever the result (they would go with the mount
# namespace anyway; taking them down says so in the log if one is held).
#   debian13.sh --inside COMMAND...
if [[ ${1:-} == --inside ]]; then
    shift
    mounted=()
    # shellcheck disable=SC2317 # run by the EXIT trap
    unmount_all() {
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            # A process of the run that has not ended yet (the namespace's
            # others end with this one) may still hold a mount: it is then
            # taken out of the tree at once and goes when they do.
            umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
                log "could not unmount ${mounted[i]}"
        done
    }
    trap unmount_all EXIT
    mount_in() { # mount_in TARGET MOUNT-ARGUMENTS...
        local target=$root$1
        shift
        mount "$@" "$target"
        mounted+=("$target")
    }
    # Mounts made here must not reach this machine's namespace.
    mount --make-rprivate /
    mount_in /proc -t proc proc
    mount_in /sys --bind /sys
    mount_in /dev --bind /dev
    mount_in /dev/pts --bind /dev/pts
    # sway keeps its keymap in a shared memory file.
    mount_in /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
    mount_in /tmp -t tmpfs -o mode=1777,nosuid,nodev tmpfs
    mount_in /run -t tmpfs -o mode=755,nosuid,nodev tmpfs
    # In a network namespace of its own the loopback starts down.
    ip link set lo up 2>/dev/null || true
    status=0
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM="${TERM:-dumb}" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive ${CI:+CI="$CI"} ${JOBS:+JOBS="$JOBS"} \
        sh -c "cd $inside && $*" || status=$?
    exit "$status"
fi

# The make target, a plain name: it goes into the command run inside.
target=${1:-test}
if [[ ! $target =~ ^[a-z0-9][a-z0-9-]*$ ]]; then
    log "not a make target: $target"
    exit 2
fi

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { log "needs root (debootstrap, chroot, mounts): run it as root, or install sudo"; exit 1; }
    exec sudo DEBIAN13_CACHE="$cache" DEBIAN13_MIRROR="${DEBIAN13_MIRROR:-}" CI="${CI:-}" JOBS="${JOBS:-}" "$0" "$@"
fi
"$project/scripts/setup.sh" debian13

mkdir -p "$cache"
# One run at a time: the system and the project's copy in it are shared.
exec 9>"$cache/debian13.lock"
flock -n 9 || { log "waiting for another run to end"; flock 9; }

# The archive apt takes Debian from here: the first entry that is neither
# for sources nor for the security updates, in either format of apt's lists.
mirror() {
    if [[ -n ${DEBIAN13_MIRROR:-} ]]; then
        echo "$DEBIAN13_MIRROR"
        return
    fi
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        # deb822: stanzas separated by empty lines, fields "Name: value".
        awk 'BEGIN { RS = ""; FS = "\n" }
             { types = uris = suites = ""
               for (i = 1; i <= NF; i++) {
                   if ($i ~ /^Types:/) types = $i
                   if ($i ~ /^URIs:/) uris = $i
                   if ($i ~ /^Suites:/) suites = $i
               }
               if (types ~ /[ \t]deb([ \t]|$)/ && suites !~ /-security/ && uris != "") {
                   sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit
               } }' "$f"
    done | head -n 1 | grep . && return
    grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        grep -v -- '-security' | sed -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/' |
        head -n 1 | grep . && return
    log "found no Debian archive in apt's lists: set DEBIAN13_MIRROR"
    return 1
}

# The system, once: a half-made one is made anew.
if [[ ! -f $root/.complete ]]; then
    url=$(mirror)
    log "making a minimal Debian 13 from $url in $root (debootstrap, about a minute)"
    rm -rf "$root.new"
    debootstrap --variant=minbase trixie "$root.new" "$url" >"$cache/debian13-debootstrap.log" 2>&1 ||
        { tail -n 30 "$cache/debian13-debootstrap.log" >&2; exit 1; }
    # apt's list as a fresh Debian 13 has it.
    rm -f "$root.new/etc/apt/sources.list"
    cat >"$root.new/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $url
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    rm -rf "$root"
    mv "$root.new" "$root"
    touch "$root/.complete"
fi

# The working tree as a clean clone has it: what git tracks or would take
# (not what it ignores, the build folders among them); without git, every
# file but the build folders.
log "copying the project into $root$inside"
rm -rf "$root$inside"
mkdir -p "$root$inside"
if git -C "$project" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$project" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$root$inside"
else
    tar -C "$project" --exclude='./build*' --exclude=./.cache -cf - . | tar -xf - -C "$root$inside"
fi

# What the tests need, installed as on any machine (the set-up needs make
# first, as the README says); with the network, which the tests do not get.
cp /etc/resolv.conf "$root/etc/resolv.conf"
log "setting up (make, then scripts/setup.sh test; nothing when all is installed)"
unshare --mount --pid --fork --kill-child -- "$0" --inside \
    'dpkg --configure -a && { command -v make >/dev/null ||
        { apt-get update -qq && apt-get install -y -qq --no-install-recommends make >/dev/null; }; } &&
    scripts/setup.sh test'

log "make $target in Debian $(cat "$root/etc/debian_version"), in namespaces of its own"
status=0
unshare --net --mount --pid --fork --kill-child -- "$0" --inside "make $target" || status=$?
# Nothing of the run may stay mounted here.
if grep -qF " $root/" /proc/self/mounts; then
    log "left mounted after the run:"
    grep -F " $root/" /proc/self/mounts >&2
    status=1
fi
if [[ $status -eq 0 ]]; then
    log "make $target passed in Debian 13"
else
    log "make $target failed in Debian 13 (exit $status); its build folders are in $root$inside"
fi
exit "$status"
