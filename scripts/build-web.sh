#!/usr/bin/env bash
# Builds Glyphwise for the web browser from Debian's own sources and
# toolchain: a static Qt for WebAssembly from the source of Debian's Qt, built
# with Debian's emscripten, then glyphwise.wasm with its page, and
# glyphwise-<version>-web.zip.
#
#   scripts/build-web.sh [--check [--engines LIST]] [--out DIR] [--qt-cache DIR]
#
# --check then runs the web checks against the zip's files served from
# 127.0.0.1, in the engines LIST names (chromium,firefox,webkit by default:
# Debian's Chromium with phones, a tablet and the offline reload; Firefox ESR
# through Marionette; WebKitGTK through WebKitWebDriver), and makes a second
# build in another folder that must give the same zip. --qt-only stops once
# the Qt is built (or found in the cache).
#
# The Qt is Debian 13's (6.8), as for Windows: on Debian 13 the script builds
# here; on an older release it runs itself in a fresh Debian 13 root through
# scripts/in-debian.sh, on this repository's committed HEAD. The zip lands in
# DIR (build-web/ by default).
#
# The Qt is built once and kept in --qt-cache DIR, or GLYPHWISE_QT_CACHE
# (/var/cache/glyphwise/qt-web), in a folder named for its version and a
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
out="build-web"
engines=chromium,firefox,webkit
qt_cache=${GLYPHWISE_QT_CACHE:-/var/cache/glyphwise/qt-web}
read_options "$0 [--check [--engines LIST] | --qt-only] [--out DIR] [--qt-cache DIR]" \
    --check --qt-only --out=out --qt-cache=qt_cache --engines=engines -- "$@"
modes=()
[ "$check" = 1 ] && modes+=(--check --engines "$engines")
[ "$qt_only" = 1 ] && modes+=(--qt-only)
run_on_qt_release "$qt_cache" "$out" scripts/build-web.sh "${modes[@]}"

use_utf8_locale
# Debian's Qt provides the host tools (moc, rcc, uic) of the same version as
# the source; dpkg-dev unpacks the source; emscripten brings its clang, lld,
# binaryen and node.
build_packages=(cmake ninja-build g++ qt6-base-dev dpkg-dev xz-utils emscripten python3 git zip)
# The browsers, and a font for the page's own text; WebKit's on a virtual X
# screen.
checks() { [[ ,$engines, == *,$1,* ]]; }
check_packages=(fonts-dejavu-core)
if checks chromium; then check_packages+=(chromium); fi
if checks firefox; then check_packages+=(firefox-esr); fi
if checks webkit; then check_packages+=(webkit2gtk-driver xvfb); fi
wanted=("${build_packages[@]}")
[ "$check" = 1 ] && wanted+=("${check_packages[@]}")
scripts/install-packages.sh "${wanted[@]}"

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Only what the program uses: Core, Gui (with its GIF and PNG readers and
# OpenGL, which the page's backing store draws with), Widgets (with the
# Fusion style, and the Windows style that Qt's style sheets build on), and
# the WebAssembly platform, with one thread: a page served without
# cross-origin isolation has no shared memory. FreeType draws the text, with
# the fonts Qt builds in: a page has no system fonts. Left out, as for
# Windows: the widgets, dialogs and document formats the program never shows,
# and, only here, what a page's window never uses: graphics views and
# effects, style sheets, item views (and the widgets built on them), text
# edits, docks, what's this, animations, the file system model and the HTML
# reader of rich text. A unity build, as for Windows.
qt_options=(-platform wasm-emscripten -release -static -optimize-size -unity-build
    -nomake tests -nomake examples
    "${qt_unshown_features[@]}"
    -no-feature-thread -no-feature-network -no-feature-sql -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml -no-feature-testlib
    -no-feature-ico -no-libjpeg
    -no-feature-tabletevent
    -no-feature-graphicsview -no-feature-style-stylesheet -no-feature-itemviews -no-feature-effects
    -no-feature-whatsthis -no-feature-textedit -no-feature-dockwidget -no-feature-animation
    -no-feature-filesystemmodel -no-feature-texthtmlparser
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion -qt-freetype)
compiler=$(emcc --version | head -n 1)
key=$(printf '%s\n' "$qt_version" "${qt_options[@]}" "$emscripten_version" "$compiler" |
    sha256sum | cut -c 1-12)
qt=$qt_cache/qt-${qt_version}-$key
# Qt looks for emscripten in an SDK folder: this one names Debian's.
emsdk=$qt/emsdk
export EMSDK=$emsdk

make_emsdk() {
    "${sudo[@]}" mkdir -p "$emsdk/upstream"
    "${sudo[@]}" ln -s /usr/share/emscripten "$emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" |
        "${sudo[@]}" tee "$emsdk/.emscripten" >/dev/null
}
build_qt_once "$qt_cache" "$qt" WebAssembly make_emsdk "${qt_options[@]}" -- \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
echo "Qt for WebAssembly: $qt"
[ "$qt_only" = 1 ] && exit 0

# The program, with Qt's platform plugin and the GIF reader linked in,
# optimised for size: every byte is downloaded on a first visit.
build="build-web/build"
version=$(project_version)
# A build folder made with another Qt keeps that Qt: it starts anew.
grep -qsF "$qt/" "$build/CMakeCache.txt" || rm -rf "$build"
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target glyphwise

# stage_page PROGRAM_DIR PAGE_DIR: the page with the program built in
# PROGRAM_DIR: its own files, its icons and the portrait it shows while the
# program loads, Qt's loader, and the program compressed, for a server that
# does not compress (the page inflates it); and the service worker that keeps
# these files, named for them.
stage_page() {
    local from=$1 to=$2 file digest
    mkdir -p "$to"
    cp "$from/qtloader.js" "$to/"
    for file in glyphwise.wasm glyphwise.js; do
        gzip -9 --no-name --stdout "$from/$file" >"$to/$file.gz"
    done
    cp packaging/web/index.html packaging/web/page.css packaging/web/page.js \
        packaging/web/manifest.webmanifest "$to/"
    cp assets/professor.gif assets/icon-32.png assets/icon-192.png assets/icon-512.png "$to/"
    digest=$(cd "$to" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum |
        sha256sum | cut -c 1-12)
    sed "s|@BUILD@|glyphwise-$version-$digest|" packaging/web/sw.js.in >"$to/sw.js"
}

# The zip: the page and the program, the licences, and what the LGPL asks to
# go with a program linked statically with Qt. Its times are those of the
# latest changelog entry, as in the Debian package.
stage=$build/zip
rm -rf "$stage"
stage_page "$build/app" "$stage"
cp LICENSE "$stage/LICENSE"
copy_licences "$stage" qt6-base-dev emscripten
commit=$(release_commit)
homepage=$(project_homepage)
sed -e "s|@VERSION@|$version|g" -e "s|@QT_VERSION@|$qt_version|g" -e "s|@COMMIT@|${commit:-of the release $version}|g" \
    -e "s|@HOMEPAGE@|$homepage|g" -e "s|@QT_OPTIONS@|${qt_options[*]}|g" \
    -e "s|@EMSCRIPTEN_VERSION@|$emscripten_version|g" \
    packaging/web-notice.txt.in >"$stage/NOTICE.txt"
epoch=$(release_epoch)
mkdir -p "$out"
zip=$out/glyphwise-$version-web.zip
python3 packaging/make_archive.py "$zip" "$stage" "$epoch"
echo "Web program: $zip"
sha256sum "$zip"

[ "$check" = 1 ] || exit 0

# The page in each engine.
if checks chromium; then
    python3 tests/check_web_page.py "$stage" "$out/artifacts"
    python3 tests/check_web_learners.py "$stage" "$out/artifacts"
fi
others=()
for engine in firefox webkit; do
    if checks "$engine"; then others+=("$engine"); fi
done
if [ ${#others[@]} -gt 0 ]; then
    python3 tests/check_web_engines.py "$stage" "$out/artifacts" "${others[@]}"
fi

# A second build in another folder, which must give the same zip, and the
# least Qt Widgets program, built with the same Qt and served with the same
# page, to measure the start beside (reported, not judged). The two builds
# are independent and mostly a link, one process each: side by side they
# take little more than the longer one.
again=$(mktemp -d /var/tmp/glyphwise-again.XXXXXX)
build_again "$again" scripts/build-web.sh --qt-cache "$qt_cache" --out "$again/out" &
second_build=$!
yardstick=$build/yardstick
"$qt/bin/qt-cmake" -S bench/web -B "$yardstick" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF >/dev/null
cmake --build "$yardstick" --parallel "$(nproc)" >/dev/null
wait "$second_build"
same_bytes "in another folder" "$out" "$again/out" "$(basename "$zip")"
echo "A second build in another folder gave the same zip, to the byte"
rm -rf "$again"

rm -rf "$yardstick/page"
stage_page "$yardstick" "$yardstick/page"
echo "Zip: $(stat -c %s "$zip") bytes"
python3 bench/web_start.py "$stage" "$yardstick/page" 5 | tee "$out/artifacts/start.txt"
