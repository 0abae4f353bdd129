# shellcheck shell=bash
# Sourced by the scripts that take the source of one of the system's
# packages (apt-get source). Sets apt_source to the options apt-get needs
# for it: none where apt has source entries of its own; else a private
# configuration of apt in the cache, with source entries made from the
# system's own entries (the same addresses, suites and keys: Debian's,
# Ubuntu's or those of whatever system it is), whose package lists it
# fetches into the cache too. /etc/apt is never changed, and nothing needs
# root. The script that sources it defines log and cache (its cache folder).
: "${cache:?}"

have_sources() {
    grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# The entries of apt's that match the pattern NAMES, made source entries,
# into DIR.
#   system_entries DIR NAMES
system_entries() {
    local names=$2 file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        # deb822 stanzas: each "Types: deb" becomes "Types: deb-src".
        sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$file" |
            awk -v names="$names" 'BEGIN{RS=""; ORS="\n\n"} /Types: deb-src/ && tolower($0) ~ names'
    done >"$1/sources.list.d/system.sources"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        grep -E '^deb[[:space:]]' "$file" | grep -iE "$names" |
            sed -E 's/^deb([[:space:]])/deb-src\1/' || true
    done >"$1/sources.list"
}

apt_source=()
if ! have_sources; then
    private=$cache/apt-sources
    rm -rf "$private"
    mkdir -p "$private/sources.list.d" "$private/lists/partial" "$private/cache"
    # The system's own entries are those naming it or the system it derives
    # from (os-release's ID and ID_LIKE: debian, ubuntu), so that another
    # vendor's archive, which may carry no sources, stays out; all of them
    # where none does.
    names=$(. /etc/os-release 2>/dev/null && echo "${ID:-} ${ID_LIKE:-}" | xargs | tr ' ' '|')
    system_entries "$private" "${names:-.}"
    if [[ ! -s $private/sources.list && ! -s $private/sources.list.d/system.sources ]]; then
        system_entries "$private" .
    fi
    if [[ ! -s $private/sources.list && ! -s $private/sources.list.d/system.sources ]]; then
        log "apt has no entries to make source entries from"
        exit 1
    fi
    apt_source=(-o "Dir::Etc::SourceList=$private/sources.list"
                -o "Dir::Etc::SourceParts=$private/sources.list.d"
                -o "Dir::State::Lists=$private/lists" -o "Dir::Cache=$private/cache")
    log "fetching the lists of source packages, for entries made from apt's own, into $private"
    apt-get "${apt_source[@]}" update -qq >"$private/update.log" 2>&1 ||
        { cat "$private/update.log" >&2; exit 1; }
fi
