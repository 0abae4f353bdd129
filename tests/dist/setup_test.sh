#!/usr/bin/env bash
# The set-up installs what is missing and nothing else, also on a machine
# with a second architecture, where dpkg-query answers once for each: with
# fake dpkg, dpkg-query, apt-cache and apt-get on the path, it calls apt-get
# only for what is not installed for this machine's architecture (or for
# all), takes Qt Wayland's private headers from their package where the
# archive has one and from the source package otherwise, and waits for a
# lock another apt-get holds. Then the configure of a build changes nothing
# on the machine: it runs no apt-get, sudo or download, leaves /etc/apt as
# it was, and without the private headers goes on with its one warning.
#   setup_test.sh SETUP_SCRIPT SOURCE_DIR CMAKE
set -euo pipefail
setup=$1 source=$2 cmake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/scripts"
# The set-up beside a fake of the script that brings the headers, which
# needs them when $HEADERS says so and notes when it is run.
cp "$setup" "$work/scripts/setup.sh"
cat >"$work/scripts/qtwayland-headers.sh" <<'FAKE'
#!/bin/sh
[ "$1" = --needed ] && { [ "$HEADERS" = needed ]; exit; }
echo headers >>"$CALLS"
FAKE
chmod +x "$work/scripts/qtwayland-headers.sh"
cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ "$1" = --print-architecture ] && echo amd64
[ "$1" = --print-foreign-architectures ] && echo arm64
exit 0
FAKE
# How each package is installed, from $INSTALLED: "both" (amd64 and arm64),
# "all" (a package for every architecture), "arm64:NAME" (NAME for arm64
# only, the rest for amd64), or "except:NAME" (NAME not at all, the rest
# for both).
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
case $INSTALLED in
both) printf 'amd64 install ok installed\narm64 install ok installed\n' ;;
all) echo 'all install ok installed' ;;
arm64:*) [[ $package == "${INSTALLED#arm64:}" ]] && echo 'arm64 install ok installed' ||
    echo 'amd64 install ok installed' ;;
except:*) [[ $package == "${INSTALLED#except:}" ]] ||
    printf 'amd64 install ok installed\narm64 install ok installed\n' ;;
esac
FAKE
# The archive has the packages it is asked for, but the private headers'
# only where $HEADERS says so.
cat >"$work/bin/apt-cache" <<'FAKE'
#!/bin/sh
[ "$2" != qt6-wayland-private-dev ] || [ "$HEADERS" = package ]
FAKE
# Another apt-get holds the package lists' lock at first where $LOCKED names
# a file.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
if [ -n "$LOCKED" ] && [ -f "$LOCKED" ]; then
    rm "$LOCKED"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
    exit 100
fi
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
chmod +x "$work"/bin/*

failed=0
# installed | the task | the headers (needed, package or there) | locked
# | the calls expected
while IFS='|' read -r installed task headers locked expected; do
    export INSTALLED=$installed HEADERS=$headers CALLS=$work/calls LOCKED=
    : >"$CALLS"
    [[ $locked == locked ]] && LOCKED=$work/lock && : >"$LOCKED"
    PATH="$work/bin:$PATH" bash "$work/scripts/setup.sh" "$task" >"$work/out" 2>&1 || { echo "FAIL $installed $task: $(cat "$work/out")"; failed=1; continue; }
    got=$(sed -e 's/ -o DPkg::Lock::Timeout=600//' -e 's/ -y -qq --no-install-recommends//' \
        -e 's/ -qq$//' "$CALLS" | tr '\n' ';')
    case=$(echo "$installed $task $headers $locked" | xargs)
    if [[ $got == "$expected" ]]; then
        echo "ok   $case: ${got:-no apt-get}"
    else
        echo "FAIL $case: calls '$got', not '$expected'"
        failed=1
    fi
    # One line says what is installed, and it names the headers when it
    # takes them.
    if [[ -n $got ]] && { [[ $(grep -c '^setup: [it]' "$work/out") != 1 ]] ||
        { [[ $got == *headers* ]] && ! grep -q "private headers" "$work/out"; }; }; then
        echo "FAIL $case: not one line saying what it installs: $(cat "$work/out")"
        failed=1
    fi
done <<'CASES'
both|test|there||
both|windows|needed||
both|arm64|there||
all|run|there||
all|run|needed||headers;
except:qt6-wayland-private-dev|test|package||apt-get update;apt-get install qt6-wayland-private-dev;
except:qt6-wayland-private-dev|arm64|package||apt-get update;apt-get install qt6-wayland-private-dev:arm64;
arm64:qt6-base-dev|run|needed||apt-get update;apt-get install qt6-base-dev;headers;
arm64:qt6-base-dev|run|there|locked|apt-get update;apt-get update;apt-get install qt6-base-dev;
arm64:wine|windows|there||apt-get update;apt-get install wine;
CASES

# A plain configure, with an empty cache, with whatever changes the machine
# or fetches from the network on the path as fakes that note being run.
mkdir "$work/trap" "$work/cache"
for tool in apt apt-get sudo curl wget; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/trapped" >"$work/trap/$tool"
    chmod +x "$work/trap/$tool"
done
apt_state() { find /etc/apt -printf '%p %s %m %T@\n' 2>/dev/null | sort; }
before=$(apt_state)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! XDG_CACHE_HOME=$work/cache PATH="$work/trap:$PATH" "$cmake" -S "$source" -B "$work/configure" \
    "${generator[@]}" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >"$work/configure.log" 2>&1; then
    echo "FAIL configure: $(tail -n 20 "$work/configure.log")"
    failed=1
fi
if [[ -s $work/trapped ]]; then
    echo "FAIL configure ran: $(tr '\n' ';' <"$work/trapped")"
    failed=1
fi
if [[ $(apt_state) != "$before" ]]; then
    echo "FAIL configure changed /etc/apt: $(diff <(echo "$before") <(apt_state) | head -n 5)"
    failed=1
fi
# Its one warning, where the system ships no headers: the program's frame.
warnings=$(grep -c '^CMake Warning' "$work/configure.log" || true)
frame=$(grep -c "Wayland frame is not built" "$work/configure.log" || true)
if [[ $warnings != "$frame" || $frame -gt 1 ]]; then
    echo "FAIL configure: $warnings warnings, $frame of them on the frame: $(grep -A 4 '^CMake Warning' "$work/configure.log")"
    failed=1
else
    echo "ok   configure: nothing run, /etc/apt unchanged, $warnings warning"
fi
[[ $failed == 0 ]] && echo PASS
exit $failed
