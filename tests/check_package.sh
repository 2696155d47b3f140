#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its name,
# version, dependencies, contents and documents. The package is kept as
# BUILD_DIR/artifacts/glyphwise_<version>_<arch>.deb for Debian's checker.
#   check_package.sh BUILD_DIR
# Needs: cpack (cmake), dpkg-deb and dpkg-shlibdeps (dpkg-dev).
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A packager whose files are group-writable by default must still get the
# package's folders as Debian wants them.
umask 002
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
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
    ./usr/share/icons/hicolor/32x32/apps/io.github.glyphwise.Glyphwise.png \
    ./usr/share/man/man1/glyphwise.1.gz \
    ./usr/share/doc/glyphwise/changelog.gz \
    ./usr/share/doc/glyphwise/copyright; do
    grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
if grep -E '\.(a|h)$|/tst_' <<<"$contents"; then
    fail "package holds build or test files"
fi

dpkg-deb -x "$deb" "$out/root"
doc=$out/root/usr/share/doc/glyphwise
# lintian checks the changelog's form but not that it ends at this version.
latest=$(zcat "$doc/changelog.gz" | head -n 1)
[[ $latest == "glyphwise ($(dpkg-deb -f "$deb" Version)) "* ]] ||
    fail "the changelog's latest entry is not this version: $latest"

# Every asset beside the scripts that make them has a copyright stanza of
# its own, which names where it comes from.
patterns=$(sed -n 's/^Files: //p' "$doc/copyright" | tr ' ' '\n' | grep -vx '\*')
while IFS= read -r asset; do
    covered=
    while IFS= read -r pattern; do
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        [[ $asset == $pattern ]] && covered=yes
    done <<<"$patterns"
    [ -n "$covered" ] || fail "the copyright file does not say where $asset comes from"
done < <(cd "$source" && find assets -type f ! -name '*.py' ! -path '*/__pycache__/*' | sort)

mkdir -p "$build/artifacts"
mv "$deb" "$build/artifacts/"
echo "$(basename "$deb") checks out; Depends: $depends"
