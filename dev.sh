#!/usr/bin/env bash
# Installs what Glyphwise needs from Debian's packages, builds it, and then
# either starts it or runs the whole test suite.
#
#   ./dev.sh start    install, build and start the program
#   ./dev.sh test     install, build and run every test
#   ./dev.sh windows  build the Windows program, build-windows/glyphwise-*-windows-x86_64.zip
#   ./dev.sh windows-test  the same, then check it under Wine
#   ./dev.sh web      build the web program, build-web/glyphwise-*-web.zip
#   ./dev.sh web-test  the same, then check it in a headless Chromium
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-start}
case "$mode" in
start | test) ;;
windows) exec scripts/build-windows.sh ;;
windows-test) exec scripts/build-windows.sh --check ;;
web) exec scripts/build-web.sh ;;
web-test) exec scripts/build-web.sh --check ;;
*)
    echo "usage: $0 [start|test|windows|windows-test|web|web-test]" >&2
    exit 2
    ;;
esac

# Qt's Wayland platform plugin lets the program run natively on a Wayland desktop.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-wayland libgl-dev fonts-dejavu-core)
# A real X server and a headless Wayland compositor to drive the window in, a
# private D-Bus session with the accessibility bus for a screen reader's view,
# the screen reader Orca, the Windows resource compiler and headers, the
# desktop and packaging checkers, git, which copies the source for the
# reproducibility check, and for the desktop checks GNOME's theme for Qt
# programs, GNOME's font, and xrdb for the X resources of GNOME's large text.
test_packages=(xvfb xdotool libx11-dev imagemagick weston
    dbus dbus-session-bus-common at-spi2-core python3 python3-pyatspi orca
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    desktop-file-utils appstream dpkg-dev file lintian git
    qt6-gtk-platformtheme fonts-cantarell x11-xserver-utils)
# KDE's Breeze style for Qt 6, where the release has it (Debian 13 on).
. /etc/os-release
[ "${VERSION_ID%%.*}" -ge 13 ] 2>/dev/null && test_packages+=(kde-style-breeze)

wanted=("${build_packages[@]}")
[ "$mode" = test ] && wanted+=("${test_packages[@]}")

scripts/install-packages.sh "${wanted[@]}"

# Noto Sans, KDE's font, for the desktop checks alone, out of fontconfig's
# way: installed, it would become Qt's default font for every other test.
noto=.test-fonts/noto
if [ "$mode" = test ] && [ ! -f "$noto/NotoSans-Regular.ttf" ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    fetched=$(mktemp -d)
    (cd "$fetched" && apt-get download -q fonts-noto-core >/dev/null 2>&1) ||
        { "${sudo[@]}" apt-get update -q && (cd "$fetched" && apt-get download -q fonts-noto-core); }
    dpkg-deb -x "$fetched"/fonts-noto-core_*.deb "$fetched/files"
    mkdir -p "$noto"
    cp "$fetched"/files/usr/share/fonts/truetype/noto/NotoSans-{Regular,Bold,Italic}.ttf "$noto/"
    rm -rf "$fetched"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$mode" = start ]; then
    cmake --build build --target glyphwise
    exec build/app/glyphwise
fi

cmake --build build
ctest --test-dir build --output-on-failure

# Every test again on a build with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYPHWISE_SANITIZE=ON
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure
