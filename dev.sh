#!/usr/bin/env bash
# Installs what Glyphwise needs from Debian's packages, builds it, and then
# either starts it or runs the whole test suite.
#
#   ./dev.sh start    install, build and start the program
#   ./dev.sh test     install, build and run every test
#   ./dev.sh windows  build the Windows program, build-windows/glyphwise-*-windows-x86_64.zip
#   ./dev.sh windows-test  the same, then check it under Wine
#   ./dev.sh web      build the web program, build-web/glyphwise-*-web.zip
#   ./dev.sh web-test  the same, then check it in Chromium, Firefox and WebKit
#   ./dev.sh arm64    cross-build the arm64 package, build-arm64/glyphwise_*_arm64.deb
#   ./dev.sh arm64-test [--ci]  the same, then check it and run it under emulation
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-start}
case "$mode" in
start | test) ;;
windows) exec scripts/build-windows.sh ;;
windows-test) exec scripts/build-windows.sh --check ;;
web) exec scripts/build-web.sh ;;
web-test) exec scripts/build-web.sh --check ;;
arm64) exec scripts/build-arm64.sh ;;
arm64-test) exec scripts/build-arm64.sh --check "${@:2}" ;;
*)
    echo "usage: $0 [start|test|windows|windows-test|web|web-test|arm64|arm64-test [--ci]]" >&2
    exit 2
    ;;
esac

# Qt's Wayland platform plugin lets the program run natively on a Wayland
# desktop. Qt's CMake files look for xkbcommon's headers whenever Qt Gui is
# found, and report its absence as if it were an error.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-wayland libgl-dev libxkbcommon-dev libxcb1-dev
    fonts-dejavu-core)
# A real X server and a headless Wayland compositor to drive the window in, a
# private D-Bus session with the accessibility bus for a screen reader's view,
# the screen reader Orca, the Windows resource compiler and headers, the
# desktop and packaging checkers, git, which copies the source for the
# reproducibility check, and for the desktop checks GNOME's theme for Qt
# programs, GNOME's font, xrdb for the X resources of GNOME's large text, and
# xprop for a desktop's work area, Openbox to frame the window, and the
# checkers of the C++ sources' format and of the shell scripts.
test_packages=(xvfb xdotool libx11-dev imagemagick weston
    dbus dbus-session-bus-common at-spi2-core python3 python3-pyatspi orca
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    desktop-file-utils appstream dpkg-dev file lintian git
    qt6-gtk-platformtheme fonts-cantarell x11-xserver-utils x11-utils openbox
    clang-format shellcheck)
# KDE's Breeze style for Qt 6 and Plasma 6's platform theme with its colour
# schemes, where the release has them: Debian 13 on, and testing and
# unstable, whose /etc/debian_version names no number.
debian_version=$(cat /etc/debian_version 2>/dev/null || echo 0)
case "$debian_version" in
[0-9]*) [ "${debian_version%%.*}" -ge 13 ] && test_packages+=(kde-style-breeze plasma-integration) ;;
*) test_packages+=(kde-style-breeze plasma-integration) ;;
esac

# fail STEP LOG STATUS: says in one line which step failed and why (the first
# line of LOG that says so), then gives the tool's own words, and ends.
fail() {
    local why
    # CMake gives its reason on the lines after "CMake Error at FILE:LINE".
    why=$(awk 'cmake && NF { sub(/^ +/, ""); print; exit }
        /^CMake Error/ { printf "%s ", $0; cmake = 1; next }
        /^E: |(fatal )?error: / { print; exit }' "$2")
    [ -n "$why" ] || why=$(grep -m 1 -E '^FAILED: |^ninja: ' "$2" || true)
    why=${why%"${why##*[![:space:]]}"}
    echo "dev.sh: $1 failed: ${why:-it ended with status $3}. Its own words follow." >&2
    cat "$2" >&2
    exit "$3"
}

# quietly STEP COMMAND...: runs a step that has nothing to say when all is
# well; a compiler's or CMake's warning is still shown whole.
quietly() {
    local step=$1 log status=0
    shift
    log=$(mktemp)
    "$@" >"$log" 2>&1 </dev/null || status=$?
    [ "$status" -eq 0 ] || fail "$step" "$log" "$status"
    ! grep -q -E 'warning:|CMake Warning|CMake Deprecation Warning' "$log" ||
        grep -v -E '^-- ' "$log"
    rm -f "$log"
}

# with_utf8 COMMAND...: Qt's tools (moc, rcc) warn without a UTF-8 locale,
# which a bare container lacks; the tests keep the caller's locale.
# shellcheck source=scripts/utf8-locale.sh
. scripts/utf8-locale.sh
with_utf8() {
    (use_utf8_locale && "$@")
}

wanted=("${build_packages[@]}")
[ "$mode" = test ] && wanted+=("${test_packages[@]}")

scripts/install-packages.sh "${wanted[@]}"

# fetch_fonts DEST REGEX PACKAGE...: unpacks the font files whose paths match
# REGEX from the first of the Debian packages that holds them into DEST,
# without installing anything. Each command is chained: the step runs where a
# failure does not end the script by itself.
fetch_fonts() {
    local dest=$1 regex=$2 fetched status=1 package
    shift 2
    fetched=$(mktemp -d)
    for package in "$@"; do
        { (cd "$fetched" && apt-get download -q "$package") ||
            { "${sudo[@]}" apt-get update -q && (cd "$fetched" && apt-get download -q "$package"); }; } &&
            dpkg-deb -x "$fetched/${package}"_*.deb "$fetched/files" || break
        if [ -n "$(find "$fetched/files" -regex "$regex" -print -quit)" ]; then
            mkdir -p "$dest" && find "$fetched/files" -regex "$regex" -exec cp {} "$dest/" \; && status=0
            break
        fi
    done
    rm -rf "$fetched"
    return "$status"
}
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# Noto Sans, KDE's font, for the desktop checks alone, out of fontconfig's
# way: installed, it would become Qt's default font for every other test.
noto=.test-fonts/noto
if [ "$mode" = test ] && [ ! -f "$noto/NotoSans-Regular.ttf" ]; then
    echo "Fetching Noto Sans from Debian's fonts-noto-core into $noto/"
    quietly "fetching Noto Sans" fetch_fonts "$noto" '.*/NotoSans-\(Regular\|Bold\|Italic\)\.ttf' \
        fonts-noto-core
fi
# The fonts of fonts-liberation2, for the desktop check of a system that has
# no other, kept out of fontconfig's way in the same way. Debian 13's
# fonts-liberation2 only brings fonts-liberation, which holds them.
liberation=.test-fonts/liberation2
if [ "$mode" = test ] && [ ! -f "$liberation/LiberationSans-Regular.ttf" ]; then
    echo "Fetching the Liberation fonts from Debian's fonts-liberation2 into $liberation/"
    quietly "fetching the Liberation fonts" fetch_fonts "$liberation" '.*/Liberation[^/]*\.ttf' \
        fonts-liberation2 fonts-liberation
fi

echo "Building Glyphwise in build/"
quietly "configuring build/" with_utf8 cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$mode" = start ]; then
    quietly "building build/" with_utf8 cmake --build build --target glyphwise -- --quiet
    echo "Starting build/app/glyphwise"
    exec build/app/glyphwise
fi

# test_in BUILD_DIR: runs every test of a build; ctest's report is the
# step's result, so it speaks as it goes. A failing test does not hold back
# the sanitized build's report; the run fails if either build's tests do.
# Three tests at a time: many of them spend their time waiting on a window,
# a server or a program they start, and each has a display, a compositor and
# a bus of its own; the screen reader's runs alone.
status=0
test_in() {
    echo "Testing in $1/"
    ctest --test-dir "$1" --output-on-failure --parallel 3 || {
        echo "dev.sh: testing in $1/ failed: see the tests marked failed above." >&2
        status=1
    }
}

quietly "building build/" with_utf8 cmake --build build -- --quiet
test_in build

# Every test again on a build with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer.
echo "Building Glyphwise with the sanitizers in build-sanitize/"
quietly "configuring build-sanitize/" with_utf8 \
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYPHWISE_SANITIZE=ON
quietly "building build-sanitize/" with_utf8 cmake --build build-sanitize -- --quiet
test_in build-sanitize
exit "$status"
