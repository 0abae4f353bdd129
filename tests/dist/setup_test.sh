#!/usr/bin/env bash
# The set-up installs what is missing and nothing else, also on a machine
# with a second architecture, where dpkg-query answers once for each: with
# fake dpkg, dpkg-query and apt-get on the path, it calls apt-get only for
# what is not installed for this machine's architecture (or for all).
#   setup_test.sh SETUP_SCRIPT
set -euo pipefail
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ "$1" = --print-architecture ] && echo amd64
[ "$1" = --print-foreign-architectures ] && echo arm64
exit 0
FAKE
# How each package is installed, from $INSTALLED: "both" (amd64 and arm64),
# "all" (a package for every architecture), or "arm64:NAME" (NAME for arm64
# only, the rest for amd64).
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
case $INSTALLED in
both) printf 'amd64 install ok installed\narm64 install ok installed\n' ;;
all) echo 'all install ok installed' ;;
arm64:*) [[ $package == "${INSTALLED#arm64:}" ]] && echo 'arm64 install ok installed' ||
    echo 'amd64 install ok installed' ;;
esac
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
chmod +x "$work"/bin/*

failed=0
# installed | the task | the apt-get calls expected
while IFS='|' read -r installed task expected; do
    export INSTALLED=$installed CALLS=$work/calls
    : >"$CALLS"
    PATH="$work/bin:$PATH" bash "$setup" "$task" >"$work/out" 2>&1 || { echo "FAIL $installed $task: $(cat "$work/out")"; failed=1; continue; }
    got=$(sed -e 's/ -y -qq --no-install-recommends//' -e 's/ -qq$//' "$CALLS" | tr '\n' ';')
    if [[ $got == "$expected" ]]; then
        echo "ok   $installed $task: ${got:-no apt-get}"
    else
        echo "FAIL $installed $task: apt-get calls '$got', not '$expected'"
        failed=1
    fi
done <<'CASES'
both|test|
both|windows|
both|arm64|
all|run|
arm64:qt6-base-dev|run|apt-get update;apt-get install qt6-base-dev;
arm64:wine|windows|apt-get update;apt-get install wine;
CASES
[[ $failed == 0 ]] && echo PASS
exit $failed
