#!/usr/bin/env bash
# Builds the Debian package of Glyphwise for 64-bit ARM (Debian's arm64:
# Raspberry Pi OS and Debian on a Raspberry Pi 4 or 5, ARM laptops),
# build-arm64/glyphwise_<version>_arm64.deb, with Debian's cross toolchain in
# a fresh Debian 12 root, on this repository's committed HEAD.
#
#   scripts/build-arm64.sh [--check [--ci]] [--out DIR]
#
# The root is Debian 12's, as for the amd64 package: built against its Qt
# 6.4, the one package installs on Debian 12 and 13 (and the Raspberry Pi
# OS releases on them). Debian's multiarch installs the arm64 Qt and
# libraries beside the root's own amd64 Qt tools (moc, rcc, uic), and
# packaging/aarch64-linux-gnu.cmake points CMake at them.
#
# --check then checks the package as the amd64 one is checked (its files,
# architecture and dependencies, lintian, and a second build of it that must
# give the same bytes), lets this machine run arm64 programs through
# qemu-user (scripts/arm64-emulation.sh), and in fresh arm64 roots of Debian
# 12 and 13 (scripts/in-debian.sh --arch arm64) installs the package with
# apt, as a user does, and plays a turn in its window under Xvfb: shown and
# painted at its size, a draw and a choice, then a whole turn through the
# accessibility interface, About and Quit, ending with status 0 and printing
# nothing. It also runs the Qt Test suites, cross-built, under emulation in
# the build's root, with their time limits stretched for it. --ci, for CI,
# keeps the cross-build, the package checks and one turn on Debian 13, the
# accessibility turn alone, played in a Debian 13 root of this machine's
# architecture with arm64 added (see below). The package lands in DIR
# (build-arm64/ by default), the windows' pictures in DIR/trixie and
# DIR/bookworm.
#
# On an arm64 machine the build is native; nothing is emulated. Needs root
# (through sudo when not root), and what scripts/in-debian.sh needs.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=release-build.sh
. scripts/release-build.sh
usage="$0 [--check [--ci]] [--out DIR]"
arguments=("$@")
check=0
ci=0
# --in-root: the part that runs in the build's root.
in_root=0
out="build-arm64"
read_options "$usage" --check --ci --in-root --out=out -- "$@"
[ "$ci" = 0 ] || [ "$check" = 1 ] || { echo "usage: $usage" >&2; exit 2; }
build_release=bookworm
arch=arm64
version=$(project_version)
deb=glyphwise_${version}_$arch.deb
# The time limits of the Qt Test suites under emulation, which runs them
# many times slower than natively: Qt Test's limit for one test function and
# CTest's for a whole suite are stretched this many times. The long random
# use, one test function, took 129 s here under emulation (some 40 times
# its native time); on a busy two-core machine it may take two or three
# times as long, and twenty minutes leave three times that.
emulated_time_factor=20

if [ "$in_root" = 1 ]; then
    use_utf8_locale
    native=$(dpkg --print-architecture)
    # What the package checks need: Debian's packaging tools, the desktop
    # file and metainfo checkers, git for the second build's copy, and the
    # package's own dependencies of this architecture, which the checks ask
    # to be met.
    packages=(cmake ninja-build dpkg-dev file lintian git desktop-file-utils appstream
        "qt6-wayland:$arch" fonts-dejavu-core)
    libraries=(qt6-base-dev libgl-dev libxkbcommon-dev libx11-dev libxcb1-dev)
    if [ "$native" = "$arch" ]; then
        packages+=(g++ "${libraries[@]}")
        toolchain=()
        emulated_time_factor=1
    else
        dpkg --add-architecture "$arch"
        # The cross compiler and the arm64 libraries; the Qt tools are this
        # machine's.
        packages+=("crossbuild-essential-$arch" qt6-base-dev-tools "${libraries[@]/%/:$arch}")
        toolchain=(-DCMAKE_TOOLCHAIN_FILE="$(pwd)/packaging/aarch64-linux-gnu.cmake")
    fi
    scripts/install-packages.sh "${packages[@]}"
    build="build-arm64/build"
    testing=(-DBUILD_TESTING=OFF)
    [ "$check" = 0 ] || testing=(-DBUILD_TESTING=ON "-DGLYPHWISE_TEST_TIME_FACTOR=$emulated_time_factor")
    echo "Building Glyphwise for $arch in $build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}" "${toolchain[@]}" >/dev/null
    # Without the suites, only what the package and its checks are made of.
    targets=()
    [ "$check" = 1 ] && [ "$ci" = 0 ] || targets=(--target glyphwise glyphwise_documents)
    cmake --build "$build" "${targets[@]}" -- --quiet
    if [ "$check" = 0 ]; then
        cmake --build "$build" --target deb >/dev/null
        cp "$build/$deb" /work/out/
        exit 0
    fi
    # The package's checks, as in the amd64 build; the Windows resources'
    # check is the same whatever the program's architecture, and left to it.
    ctest --test-dir "$build" -L packaging -E windows_resources --output-on-failure
    cp "$build/artifacts/$deb" /work/out/
    [ "$ci" = 0 ] || exit 0
    # The suites under emulation, with Debian 12's arm64 Qt, two at a time.
    # The long random use takes its sanitized build's 20,000 actions, as
    # slow a run: they took two minutes here, 100,000 would take ten.
    echo "Running the Qt Test suites for $arch"
    started=$SECONDS
    GLYPHWISE_RANDOM_USE_ACTIONS=20000 ctest --test-dir "$build" -R '^tst_' --output-on-failure --parallel 2
    echo "The Qt Test suites took $((SECONDS - started)) s"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "${arguments[@]}"
fi
. scripts/arm64-emulation.sh
mkdir -p "$out"
if [ "$check" = 1 ] && [ "$(dpkg --print-architecture)" != "$arch" ]; then
    start_arm64_emulation
    trap stop_arm64_emulation EXIT
fi
modes=()
[ "$check" = 1 ] && modes+=(--check)
[ "$ci" = 1 ] && modes+=(--ci)
echo "Cross-building in a Debian 12 ($build_release) root, from the committed HEAD"
rm -f "$out/$deb"
arm64_run scripts/in-debian.sh --out "$out" "$build_release" scripts/build-arm64.sh --in-root "${modes[@]}"
echo "arm64 package: $out/$deb"
sha256sum "$out/$deb"
[ "$check" = 1 ] || exit 0

# The package installed and played in an arm64 root of each release: shown
# and painted, a draw and a choice, and Quit (check_installed_package.sh),
# then a whole turn through the accessibility interface. Under emulation
# apt's installs take most of the time: some 190 packages in five minutes on
# two cores, after a new root's own set-up. So CI's one turn is played in the
# Debian 13 root of this machine's architecture, the one the Debian steps
# use, with arm64 added to it: apt installs the package and its arm64
# libraries there at native speed, the accessibility turn's tools are the
# root's own, and only the program runs emulated.
turn_tools=(xvfb dbus dbus-session-bus-common at-spi2-core python3-pyatspi)
# shellcheck disable=SC2016 # expanded inside the root
turn='
    deb=/work/$1 ci=$2
    shift 2
    install() {
        { apt-get update -q && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "$@"; } >/tmp/apt.log 2>&1 ||
            { cat /tmp/apt.log >&2; exit 1; }
    }
    if [ "$ci" = 1 ]; then
        arch=$(dpkg-deb -f "$deb" Architecture)
        [ "$arch" = "$(dpkg --print-architecture)" ] || dpkg --add-architecture "$arch"
        install "$deb" "$@"
        echo "installed $(basename "$deb") on Debian $(cat /etc/debian_version)" \
            "($(dpkg --print-architecture) $(dpkg --print-foreign-architectures))"
    else
        bash tests/check_installed_package.sh "$deb" /work/out/installed-window.png
        install "$@"
    fi
    GLYPHWISE_FORM_DESIGN=/work/form-design.json \
        bash tests/check_accessible_turn.sh x11 /usr/bin/glyphwise tests/accessible_turn.py'
# play_turn RELEASE [--arch ARCH]: in a fresh root of that release.
play_turn() {
    local release=$1 started=$SECONDS
    shift
    echo "Installing $deb in a fresh Debian $release root ($(
        [ $# -gt 0 ] && echo "$2" || echo "$(dpkg --print-architecture), with $arch added")) and playing a turn"
    arm64_run scripts/in-debian.sh "$@" --copy "$out/$deb" --copy "$out/form-design.json" --out "$out/$release" "$release" \
        bash -c "$turn" sh "$deb" "$ci" "${turn_tools[@]}"
    echo "The turn on $release took $((SECONDS - started)) s"
}
# The checks read the window's design from a file written here: the roots have no compiler.
python3 tests/form_design.py >"$out/form-design.json"
if [ "$ci" = 1 ]; then
    play_turn trixie
else
    play_turn trixie --arch "$arch"
    play_turn bookworm --arch "$arch"
fi
