#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its name,
# version, dependencies and contents.
#   check_package.sh BUILD_DIR
# Needs: cpack (cmake), dpkg-deb and dpkg-shlibdeps (dpkg-dev).
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || {
    cat "$out/cpack.log" >&2
    fail "cpack failed"
}
arch=$(dpkg --print-architecture)
deb=$out/glyphwise_1.00_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$out")"

[ "$(dpkg-deb -f "$deb" Package)" = glyphwise ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.00 ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "package architecture"
depends=$(dpkg-deb -f "$deb" Depends)
# The libraries the binary links, and Qt's Wayland platform plugin, which
# it only loads at run time.
depended_on=$(sed 's/([^)]*)//g; s/[,|]/\n/g; s/ //g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-wayland; do
    grep -qxF "$package" <<<"$depended_on" || fail "Depends lacks $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in \
    ./usr/bin/glyphwise \
    ./usr/share/applications/io.github.glyphwise.Glyphwise.desktop \
    ./usr/share/metainfo/io.github.glyphwise.Glyphwise.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/io.github.glyphwise.Glyphwise.png \
    ./usr/share/icons/hicolor/32x32/apps/io.github.glyphwise.Glyphwise.png; do
    grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
if grep -E '\.(a|h)$|/tst_' <<<"$contents"; then
    fail "package holds build or test files"
fi
echo "$(basename "$deb") checks out; Depends: $depends"
