# shellcheck shell=bash
# Sourced by the scripts that build a static Qt from Debian 13's own source
# (scripts/build-windows.sh, scripts/build-web.sh): the release that Qt comes
# from, where its source is kept, what both leave out, and the way there from
# another release.

# Debian 13's Qt 6.8 is a long-term-support release.
qt_release=trixie
qt_source_cache=${GLYPHWISE_QT_SOURCE:-/var/cache/glyphwise/qt-source}
# Left out of both static Qts: the image and document formats, widgets and
# dialogs the program never shows.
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
