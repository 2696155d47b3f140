# shellcheck shell=bash
# Sourced by the scripts that build a release of Glyphwise for another
# platform (scripts/build-windows.sh, scripts/build-web.sh,
# scripts/build-arm64.sh), from the top of the source: their options, the
# program's version, homepage, commit and time as every release records them,
# the licences that go with a program linked statically, and the second build
# whose bytes must be the same.

# shellcheck source=utf8-locale.sh
. "$(dirname "${BASH_SOURCE[0]}")/utf8-locale.sh"

# read_options USAGE OPTION... -- ARG...: reads a script's arguments ARG by
# the OPTIONs it takes, each either "--name", a flag that sets the variable
# of its name (dashes as underscores) to 1, or "--name=VARIABLE", which takes
# the next argument into VARIABLE. Anything else prints USAGE and ends the
# script with status 2. The caller gives each variable its default first.
read_options() {
    local usage=$1 option known
    shift
    local options=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    while [ $# -gt 0 ]; do
        known=0
        for option in "${options[@]}"; do
            if [ "$option" = "$1" ]; then
                printf -v "$(echo "${1#--}" | tr - _)" 1
                known=1
            elif [ "${option%%=*}" = "$1" ] && [ "$option" != "${option%%=*}" ] && [ $# -ge 2 ]; then
                printf -v "${option#*=}" '%s' "$2"
                shift
                known=1
            fi
            [ "$known" = 0 ] || break
        done
        [ "$known" = 1 ] || { echo "usage: $usage" >&2; exit 2; }
        shift
    done
}

project_version() {
    sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1
}

project_homepage() {
    sed -n 's/^ *HOMEPAGE_URL "\(.*\)"$/\1/p' CMakeLists.txt
}

# The time every file of a release bears: that of the latest changelog
# entry, as in the Debian package, unless the builder gives SOURCE_DATE_EPOCH.
release_epoch() {
    echo "${SOURCE_DATE_EPOCH:-$(date --utc --date="$(sed -n 's/^ -- .*  //p' packaging/changelog | head -n 1)" +%s)}"
}

# Whether the source is a git checkout of its own, not a source tar unpacked
# somewhere inside another one.
in_own_git_tree() {
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]
}

# The commit the source is: git's in a checkout, in a source tar the one git
# archive wrote into packaging/commit.txt; nothing when neither knows.
release_commit() {
    if in_own_git_tree; then
        git rev-parse HEAD
    elif ! grep -q Format packaging/commit.txt; then
        cat packaging/commit.txt
    fi
}

# copy_licences STAGE PACKAGE...: into STAGE/licenses, the LGPL that Qt is
# linked under, the GPL it builds on, and the copyright file of each Debian
# PACKAGE whose work is linked in.
copy_licences() {
    local stage=$1 package
    shift
    mkdir -p "$stage/licenses"
    cp /usr/share/common-licenses/LGPL-3 "$stage/licenses/LGPL-3.txt"
    cp /usr/share/common-licenses/GPL-3 "$stage/licenses/GPL-3.txt"
    for package in "$@"; do
        cp -L "/usr/share/doc/$package/copyright" "$stage/licenses/$package.copyright.txt"
    done
}

# build_again FOLDER SCRIPT ARG...: builds once more from a fresh clone of
# HEAD in FOLDER/glyphwise, running SCRIPT ARG... there; its words go to
# FOLDER/log and are shown only when it fails.
build_again() {
    local folder=$1 script=$2
    shift 2
    git clone --quiet --no-hardlinks . "$folder/glyphwise"
    (cd "$folder/glyphwise" && "$script" "$@") >"$folder/log" 2>&1 ||
        { cat "$folder/log" >&2; return 1; }
}

# same_bytes HOW FIRST SECOND FILE...: each FILE is the same in the folders
# FIRST and SECOND, the outputs of two builds, or the script fails saying
# which one the second build, made HOW, gave otherwise.
same_bytes() {
    local how=$1 first=$2 second=$3 file
    shift 3
    for file in "$@"; do
        cmp "$first/$file" "$second/$file" ||
            { echo "FAIL: a second build $how gave another $file" >&2; exit 1; }
    done
}
