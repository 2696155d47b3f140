# shellcheck shell=bash
# Sourced by the scripts that build a static Qt from Debian 13's own source
# (scripts/build-windows.sh, scripts/build-web.sh): the release that Qt comes
# from, where its source is kept, what both leave out, the way there from
# another release, and the Qt built once into its cache; with what every
# release build shares (scripts/release-build.sh).

# shellcheck source=release-build.sh
. "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"

# Debian 13's Qt 6.8 is a long-term-support release.
qt_release=trixie
qt_source_cache=${GLYPHWISE_QT_SOURCE:-/var/cache/glyphwise/qt-source}
# Left out of both static Qts: the image and document formats, widgets and
# dialogs the program never shows.
# shellcheck disable=SC2034 # part of both scripts' Qt options
qt_unshown_features=(
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-pdf
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-systemtrayicon -no-feature-mdiarea
    -no-feature-calendarwidget -no-feature-colordialog -no-feature-fontdialog
    -no-feature-wizard -no-feature-columnview -no-feature-undoview -no-feature-dial
    -no-feature-lcdnumber -no-feature-keysequenceedit -no-feature-splashscreen
)
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# run_on_qt_release QT_CACHE OUT SCRIPT ARG...: on the Qt's release, returns;
# on another, runs SCRIPT again in a fresh Debian 13 root through
# scripts/in-debian.sh, on the committed HEAD, with the Qt cache and the
# source cache shown inside it and what it writes copied to OUT.
run_on_qt_release() {
    local qt_cache=$1 out=$2 script=$3 release
    shift 3
    # shellcheck disable=SC1091 # the machine's own
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ "$release" != "$qt_release" ] || return 0
    echo "Building in a Debian 13 ($qt_release) root, from the committed HEAD"
    mkdir -p "$out"
    exec "${sudo[@]}" scripts/in-debian.sh --cache "$qt_cache" --cache "$qt_source_cache" \
        --out "$out" "$qt_release" env GLYPHWISE_QT_SOURCE="$qt_source_cache" \
        "$script" --out /work/out --qt-cache "$qt_cache" "$@"
}

# build_qt_once QT_CACHE QT TARGET PREPARE CONFIGURE_OPTION... -- CMAKE_OPTION...:
# builds Qt for TARGET from Debian's source into the folder QT of QT_CACHE with those
# options, unless a build there was completed. Builds that share the cache
# take turns on it, so a second one waits for the first one's Qt rather than
# building it again. PREPARE, a command, readies the fresh folder QT for the
# configure step (a toolchain file, an SDK folder it names).
build_qt_once() {
    local qt_cache=$1 qt=$2 target=$3 prepare=$4 source_dir
    shift 4
    local configure_options=()
    while [ "$1" != -- ]; do
        configure_options+=("$1")
        shift
    done
    shift
    "${sudo[@]}" mkdir -p "$qt_cache"
    exec 8<"$qt_cache"
    flock 8
    if [ ! -e "$qt/.glyphwise-complete" ]; then
        echo "Building Qt $(dpkg-query -W -f='${source:Version}' qt6-base-dev) for $target into $qt"
        "${sudo[@]}" rm -rf "$qt"
        "${sudo[@]}" mkdir -p "$qt"
        "$prepare"
        qt_work=$(mktemp -d /var/tmp/glyphwise-qt.XXXXXX)
        trap 'rm -rf "$qt_work"' EXIT
        scripts/fetch-qt-source.sh --unpack "$qt_work" >/dev/null
        source_dir=$(find "$qt_work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-*")
        mkdir "$qt_work/build"
        (
            cd "$qt_work/build" || exit
            "$source_dir/configure" -prefix "$qt" "${configure_options[@]}" -qt-host-path /usr -- \
                -G Ninja "$@" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
            cmake --build . --parallel "$(nproc)"
            "${sudo[@]}" cmake --install .
        )
        "${sudo[@]}" touch "$qt/.glyphwise-complete"
        rm -rf "$qt_work"
        trap - EXIT
    fi
    exec 8<&-
}
