#!/usr/bin/env bash
# Builds Glyphwise for 64-bit Windows (10 and 11) from Debian's own sources
# and toolchain: a static Qt for x86_64-w64-mingw32 from the source of
# Debian's Qt, then glyphwise.exe, one statically linked file,
# glyphwise-<version>-windows-x86_64.zip, and the installer
# glyphwise-<version>-windows-x86_64.msi.
#
#   scripts/build-windows.sh [--check | --qt-only] [--out DIR] [--qt-cache DIR] [--build DIR]
#
# --check then runs the Windows checks under Debian's Wine: the cross-built
# Qt Test suites, the program itself in Xvfb with a window manager, the
# installer put in and taken out, a screen reader's view and dark mode, and a
# second build, with the clone, the build folder and a copy of the Qt
# elsewhere, that must give the same zip, source tar and installer, and a
# look for any of those folders in glyphwise.exe. --qt-only stops once the Qt
# is built (or found in the cache).
#
# The Qt is Debian 13's (6.8, a long-term-support release). On Debian 13 the
# script builds here; on an older release it runs itself in a fresh Debian 13
# root through scripts/in-debian.sh, on this repository's committed HEAD.
# The zip and glyphwise-<version>-windows-x86_64-source.tar, everything the
# zip is built from (the program's source at HEAD and Qt's Debian source
# package), land in DIR (build-windows/ by default); the program is built in
# --build DIR (build-windows/build).
#
# The Qt is built once and kept in --qt-cache DIR, or GLYPHWISE_QT_CACHE
# (/var/cache/glyphwise/qt-windows), in a folder named for its version and a
# digest of its configure options and compiler; a change of either builds a
# new one; builds that share a cache take turns on it, so a second one waits
# for the first one's Qt rather than building it again. Its source is
# Debian's, fetched and checked once by scripts/fetch-qt-source.sh. Installs
# what is missing with apt-get (through sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=qt-release.sh
. scripts/qt-release.sh
check=0
qt_only=0
out="build-windows"
build="build-windows/build"
qt_cache=${GLYPHWISE_QT_CACHE:-/var/cache/glyphwise/qt-windows}
read_options "$0 [--check | --qt-only] [--out DIR] [--qt-cache DIR] [--build DIR]" \
    --check --qt-only --out=out --qt-cache=qt_cache --build=build -- "$@"
modes=()
[ "$check" = 1 ] && modes+=(--check)
[ "$qt_only" = 1 ] && modes+=(--qt-only)
run_on_qt_release "$qt_cache" "$out" scripts/build-windows.sh "${modes[@]}"

mingw=x86_64-w64-mingw32
use_utf8_locale
# Debian's Qt provides the host tools (moc, rcc, uic) of the same version as
# the source; dpkg-dev unpacks the source.
build_packages=(cmake ninja-build g++ qt6-base-dev dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev python3 git)
# The Windows Installer package: wixl builds it, msitools and faketime make
# its bytes the commit's alone.
build_packages+=(wixl msitools faketime)
# Wine, a private X server with a window manager, and what drives and looks
# at the window.
check_packages=(wine wine64 fonts-wine xvfb openbox xdotool wmctrl imagemagick)
wanted=("${build_packages[@]}")
[ "$check" = 1 ] && wanted+=("${check_packages[@]}")
scripts/install-packages.sh "${wanted[@]}"

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

here=$(pwd)
toolchain=$here/packaging/mingw-w64-x86_64.cmake
# Only what the program and its tests use: Core, Gui (with its GIF and PNG
# readers), Widgets with the styles Qt picks on Windows 10 and 11 (Windows,
# Windows Vista, Windows 11; Fusion on offscreen), accessibility, Test, and
# the Windows and offscreen platforms. Left out: the Direct2D platform, which
# would build the Windows platform a second time (Direct2D 1.1 alone: Gui's
# DirectWrite fonts need Direct2D itself), the ICO reader (the icon is the
# executable's own resource), and the widgets, dialogs and document formats
# the program never shows (the graphics view stays: the Windows 11 style draws
# its shadows with its effects). Debian's source leaves out
# src/3rdparty/wintab, so there are no tablet events; the libraries Debian
# builds against its own packages come from Qt's copies. Relocatable, so that
# no folder of this machine is written into the library for the program to
# look in. A unity build, 32 of Qt's sources to a compiler run, as Qt's own
# build offers: a third less time on two cores, the same checks passed.
qt_options=(-release -static -static-runtime -optimize-size -feature-relocatable -unity-build
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-feature-vulkan
    -no-feature-network -no-feature-sql -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
    -no-feature-tabletevent -no-feature-direct2d1_1 -no-feature-ico
    "${qt_unshown_features[@]}"
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion -no-libjpeg -no-freetype)
# Qt Core holds its MIME database gzipped; CMake's gzip writes the time of
# the build into it, gzip -n does not.
qt_cmake_options=(-DQT_AVOID_CMAKE_ARCHIVING_API=ON)
compiler=$($mingw-g++-posix --version | head -n 1)
key=$(printf '%s\n' "$qt_version" "${qt_options[@]}" "${qt_cmake_options[@]}" "$compiler" "$(cat "$toolchain")" |
    sha256sum | cut -c 1-12)
qt=$qt_cache/qt-${qt_version}-$key
# Qt's own toolchain file names this one, so it goes with the Qt.
keep_toolchain() {
    "${sudo[@]}" cp "$toolchain" "$qt/"
}
build_qt_once "$qt_cache" "$qt" "$mingw" keep_toolchain "${qt_options[@]}" -- \
    "${qt_cmake_options[@]}" -DCMAKE_TOOLCHAIN_FILE="$qt/$(basename "$toolchain")"
echo "Qt for Windows: $qt"
[ "$qt_only" = 1 ] && exit 0

# The program: one static file, stripped, with no link time in it. The
# toolchain is the source's own (the Qt was built with the same one), so the
# Qt can lie anywhere.
version=$(project_version)
testing=OFF
[ "$check" = 1 ] && testing=ON
# Debian's Qt leaves its plugins out of find_package; a static program must
# link in the ones it uses (the Windows platform, GIF; offscreen for tests).
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=$testing -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

commit=$(release_commit)
epoch=$(release_epoch)
mkdir -p "$out"
name=glyphwise-$version-windows-x86_64

# The zip: the program, its licence, and what the LGPL asks to go with a
# program linked statically with Qt.
stage=$build/zip
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/glyphwise.exe" "$stage/"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
runtime_package=$(dpkg -S "$(realpath "$($mingw-g++-posix -print-file-name=libstdc++.a)")" | cut -d: -f1)
copy_licences "$stage" qt6-base-dev mingw-w64-x86-64-dev "$runtime_package"
qt_upstream=${qt_version#*:}
qt_upstream=${qt_upstream%%[+-]*}
parts=$(python3 packaging/qt_third_party.py "$qt/sbom/qtbase-$qt_upstream.spdx" "$stage/licenses/qt-third-party.txt")
paragraphs=$build/notice-paragraphs
mkdir -p "$paragraphs"
echo "Inside those Qt libraries are $parts. licenses/qt-third-party.txt names each one" \
    "with its version, licence and copyright, as Qt's own description of this build lists them." |
    fmt -w 76 >"$paragraphs/third-party"
echo "${qt_options[*]} -- ${qt_cmake_options[*]}" | fmt -w 72 | sed 's/^/    /' >"$paragraphs/options"
homepage=$(project_homepage)
sed -e "s|@VERSION@|$version|g" -e "s|@QT_VERSION@|$qt_version|g" -e "s|@QT_UPSTREAM@|$qt_upstream|g" \
    -e "s|@COMMIT@|${commit:-of the release $version}|g" -e "s|@HOMEPAGE@|$homepage|g" \
    -e "s|@RUNTIME_PACKAGE@|$runtime_package|g" \
    -e "/^@THIRD_PARTY@$/{r $paragraphs/third-party" -e 'd}' \
    -e "/^@QT_OPTIONS@$/{r $paragraphs/options" -e 'd}' \
    packaging/windows-notice.txt.in | sed 's/$/\r/' >"$stage/NOTICE.txt"
zip=$out/$name.zip
python3 packaging/make_archive.py "$zip" "$stage" "$epoch"
echo "Windows program: $zip"
archives=("$name.zip")

# The source tar: the program's source at that commit, and Qt's Debian
# source package as the build fetched and checked it, laid out as the
# build's source cache so that a build from the tar needs no download.
if in_own_git_tree; then
    source_stage=$build/source/$name-source
    rm -rf "$build/source"
    mkdir -p "$source_stage/qt-source"
    git archive --prefix="glyphwise-$version/" HEAD | tar -x -C "$source_stage"
    qt_source=$(scripts/fetch-qt-source.sh)
    qt_kept=$source_stage/qt-source/$(basename "$qt_source")
    mkdir "$qt_kept"
    dsc=$qt_source/qt6-base_${qt_version#*:}.dsc
    cp "$dsc" "$qt_kept/"
    awk '/^Checksums-Sha256:/ { in_sums = 1; next } in_sums && /^ / { print $3; next } { in_sums = 0 }' "$dsc" |
        while read -r file; do cp "$qt_source/$file" "$qt_kept/"; done
    sed -e "s|@VERSION@|$version|g" -e "s|@QT_VERSION@|$qt_version|g" -e "s|@COMMIT@|$commit|g" \
        -e "s|@QT_SOURCE@|$(basename "$qt_source")|g" packaging/windows-source-readme.txt.in >"$source_stage/README.txt"
    python3 packaging/make_archive.py "$out/$name-source.tar" "$source_stage" "$epoch"
    echo "Its source: $out/$name-source.tar"
    archives+=("$name-source.tar")
else
    echo "Not a git checkout: no source tar"
    rm -f "$out/$name-source.tar"
fi
(cd "$out" && sha256sum "${archives[@]}")

# The installer: the same program, installed per machine with a Start menu
# shortcut and removed through Windows' list of installed programs.
msi=$out/$name.msi
packaging/make_msi.sh "$msi" "$stage/glyphwise.exe" "$version" "$commit" "$epoch"
echo "Windows installer: $msi"
sha256sum "$msi"

[ "$check" = 1 ] || exit 0

# The notice names every licence file it comes with.
for file in "$stage"/licenses/*; do
    grep -q -F "licenses/$(basename "$file")" "$stage/NOTICE.txt" ||
        { echo "FAIL: NOTICE.txt does not name licenses/$(basename "$file")" >&2; exit 1; }
done

# The cross-built suites and the program under Wine.
bash tests/check_windows_suites.sh "$build"
bash tests/check_windows_program.sh "$stage/glyphwise.exe" "$build/wine_probe.exe" "$out/wine"
# The installer, a screen reader's view and dark mode.
bash tests/check_windows_desktop.sh "$msi" "$stage/glyphwise.exe" "$build/wine_probe.exe" \
    "$build/uia_probe.exe" "$out/wine"

# A second build with the clone, the build folder and a copy of the Qt
# elsewhere, and later, must give the same bytes, and neither build's
# folders may be in the program.
again=$(mktemp -d /var/tmp/glyphwise-again.XXXXXX)
mkdir "$again/qt"
cp -a "$qt" "$again/qt/"
build_again "$again" scripts/build-windows.sh --qt-cache "$again/qt" \
    --build "$again/elsewhere/build" --out "$again/out"
same_bytes elsewhere "$out" "$again/out" "$name.zip" "$name-source.tar" "$name.msi"
if grep -q -F "$qt" "$again/elsewhere/build/build.ninja"; then
    echo "FAIL: the build with a copy of the Qt still uses the Qt at $qt" >&2
    exit 1
fi
for folder in "$(pwd)" "$(realpath "$build")" "$qt" "$qt_source_cache" "$again" /var/tmp/glyphwise-qt; do
    if grep -q -a -F "$folder" "$stage/glyphwise.exe"; then
        echo "FAIL: glyphwise.exe holds the builder's folder $folder" >&2
        exit 1
    fi
done
echo "A second build elsewhere gave the same zip, source tar and installer, to the byte;" \
    "glyphwise.exe holds no folder of either build"
rm -rf "$again"
