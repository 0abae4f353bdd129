#!/usr/bin/env bash
# The small icons are drawn crisp: every pixel is yellow, black or
# transparent, with no grey or half-covered pixel at an element's edge.
#   icons_test.sh ICONS_DIR
set -euo pipefail
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
failed=0
for size in 16 20 22 24 32; do
    icon=$1/hicolor/${size}x${size}/apps/orvane-tree.png
    colours=$(convert "$icon" -format '%c' histogram:info: | grep -oE '#[0-9A-F]{8}' | sort -u | tr '\n' ' ')
    extra=$(tr ' ' '\n' <<<"$colours" | grep -vxE '#00000000|#000000FF|#FFFF00FF|' || true)
    if [[ -n $extra ]]; then
        echo "FAIL: the ${size}px icon has pixels of other colours: $extra"
        failed=1
    fi
done
[[ $failed == 0 ]] && echo "PASS"
exit $failed
