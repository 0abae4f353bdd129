# shellcheck shell=bash
# Sourced by the scripts that take Debian's source of a package (apt-get
# source): makes sure apt has source entries. The script that sources it
# defines log.
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# apt-get source needs deb-src entries. Where there are none, make them from
# the machine's own Debian entries: the same addresses, suites and keys.
have_sources() {
    grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_sources; then
    log "adding source entries for apt-get source, from the existing Debian entries"
    generated=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        # deb822 stanzas: each "Types: deb" becomes "Types: deb-src".
        sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" |
            awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb-src/ && /debian/'
    done >"$generated"
    if [[ -s $generated ]]; then
        "${sudo[@]}" install -m 644 "$generated" /etc/apt/sources.list.d/orvane-tree-deb-src.sources
    fi
    : >"$generated"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] || continue
        grep -E '^deb[[:space:]].*debian' "$f" | sed -E 's/^deb([[:space:]])/deb-src\1/' || true
    done >"$generated"
    if [[ -s $generated ]]; then
        "${sudo[@]}" install -m 644 "$generated" /etc/apt/sources.list.d/orvane-tree-deb-src.list
    fi
    rm -f "$generated"
    have_sources || { log "no Debian entries in apt's sources to make source entries from"; exit 1; }
    "${sudo[@]}" apt-get update -qq
fi
