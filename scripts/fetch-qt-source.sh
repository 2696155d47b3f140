#!/usr/bin/env bash
# Fetches the Debian source package of the Qt whose host tools are installed
# (qt6-base, the version of qt6-base-dev), checks every file against the
# sums in its .dsc, and keeps it for the next build. Prints the folder that
# holds the .dsc and the files it names. The Windows and the web builds both
# build their static Qt from this one source.
#
#   scripts/fetch-qt-source.sh            prints the folder
#   scripts/fetch-qt-source.sh --unpack DIR   also unpacks it into DIR/qt6-base-*
#
# The source is kept in GLYPHWISE_QT_SOURCE (/var/cache/glyphwise/qt-source),
# one folder per version. apt checks the download against the archive's signed
# index; the check against the .dsc here also catches a damaged cache. When no
# deb-src entry serves that version, one is added for the mirror that served
# qt6-base-dev.
set -euo pipefail

unpack=
if [ "${1:-}" = --unpack ]; then
    [ $# -eq 2 ] || { echo "usage: $0 [--unpack DIR]" >&2; exit 2; }
    unpack=$2
elif [ $# -ne 0 ]; then
    echo "usage: $0 [--unpack DIR]" >&2
    exit 2
fi

package=qt6-base
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
cache=${GLYPHWISE_QT_SOURCE:-/var/cache/glyphwise/qt-source}
folder=$cache/$package-$version
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Checks the files a .dsc names against its SHA-256 sums; prints nothing when
# they match.
matches_dsc() {
    local dsc=$1
    awk '/^Checksums-Sha256:/ { in_sums = 1; next }
        in_sums && /^ / { print $1 "  " $3; next }
        { in_sums = 0 }' "$dsc" | (cd "$(dirname "$dsc")" && sha256sum --check --quiet --status)
}

add_source_entry() {
    # " 500 http://deb.debian.org/debian trixie/main amd64 Packages"
    local mirror suite_component
    read -r mirror suite_component < <(apt-cache policy qt6-base-dev |
        awk -v v="$version" '$1 == v || $2 == v { found = 1; next }
            found && $2 ~ /^[a-z]+:\/\// { print $2, $3; exit }')
    [ -n "${mirror:-}" ] || { echo "No mirror serves qt6-base-dev $version" >&2; exit 1; }
    echo "Adding deb-src $mirror ${suite_component%%/*} ${suite_component#*/}" >&2
    echo "deb-src $mirror ${suite_component%%/*} ${suite_component#*/}" |
        "${sudo[@]}" tee /etc/apt/sources.list.d/glyphwise-qt-source.list >/dev/null
    "${sudo[@]}" apt-get update -q >/dev/null
}

fetch() {
    if ! apt-get source --print-uris -q "$package=$version" >/dev/null 2>&1; then
        add_source_entry
    fi
    local download
    download=$(mktemp -d /var/tmp/glyphwise-qt-source.XXXXXX)
    # apt downloads as its own user, who must be able to write here.
    chmod 777 "$download"
    (cd "$download" && apt-get source --download-only -q "$package=$version" >/dev/null)
    matches_dsc "$download"/*.dsc || { echo "$package $version does not match its .dsc" >&2; exit 1; }
    chmod 755 "$download"
    "${sudo[@]}" rm -rf "$folder"
    "${sudo[@]}" mv "$download" "$folder"
}

"${sudo[@]}" mkdir -p "$cache"
# One fetch at a time; a second build waits and then finds it done.
exec 8>"$cache/.lock"
flock 8
dsc=$folder/${package}_${version#*:}.dsc
if [ ! -f "$dsc" ] || ! matches_dsc "$dsc"; then
    echo "Fetching the source of $package $version" >&2
    fetch
fi
flock --unlock 8

if [ -n "$unpack" ]; then
    # Named as apt-get source names it: the upstream version, no revision.
    upstream=${version#*:}
    upstream=${upstream%-*}
    mkdir -p "$unpack"
    # The sums were checked above; the signature is the archive's, checked by apt.
    # Its warnings about Debian's own patches are no news; they show on failure.
    if ! log=$(dpkg-source --no-check -x "$dsc" "$unpack/$package-$upstream" 2>&1); then
        echo "Unpacking $package $version failed:" >&2
        echo "$log" >&2
        exit 1
    fi
fi
echo "$folder"
