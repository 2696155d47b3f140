#!/usr/bin/env bash
# Installs what Glyphwise needs from Debian's packages, builds it, and then
# either starts it or runs the whole test suite.
#
#   ./dev.sh start    install, build and start the program
#   ./dev.sh test     install, build and run every test
#   ./dev.sh windows  build the Windows program, build-windows/glyphwise-*-windows-x86_64.zip
#   ./dev.sh windows-test  the same, then check it under Wine
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-start}
case "$mode" in
start | test) ;;
windows) exec scripts/build-windows.sh ;;
windows-test) exec scripts/build-windows.sh --check ;;
*)
    echo "usage: $0 [start|test|windows|windows-test]" >&2
    exit 2
    ;;
esac

# Qt's Wayland platform plugin lets the program run natively on a Wayland desktop.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-wayland libgl-dev fonts-dejavu-core)
# A real X server and a headless Wayland compositor to drive the window in, a
# private D-Bus session with the accessibility bus for a screen reader's view,
# the Windows resource compiler and headers, the desktop and packaging
# checkers, and git, which copies the source for the reproducibility check.
test_packages=(xvfb xdotool libx11-dev imagemagick weston
    dbus dbus-session-bus-common at-spi2-core python3 python3-pyatspi
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    desktop-file-utils appstream dpkg-dev file lintian git)

wanted=("${build_packages[@]}")
[ "$mode" = test ] && wanted+=("${test_packages[@]}")

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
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
