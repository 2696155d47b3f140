#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its name,
# version, architecture, dependencies, contents and documents. The package is
# kept as BUILD_DIR/artifacts/glyphwise_<version>_<arch>.deb for Debian's
# checker. The architecture is the package's own, which a cross-build makes
# another than this machine's: the program inside must be built for it, and
# the libraries it links are looked up among that architecture's packages.
#   check_package.sh BUILD_DIR
# Needs: cmake with cpack, dpkg-deb, dpkg-shlibdeps and dpkg-architecture
# (dpkg-dev), objdump and readelf (binutils).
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
# package as Debian wants it.
umask 002
cmake --build "$build" --target deb >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "making the package failed"
}
debs=("$build"/glyphwise_1.00_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
    fail "not one glyphwise_1.00_*.deb; made: $(ls "$build"/*.deb 2>/dev/null)"
arch=$(dpkg-deb -f "${debs[0]}" Architecture)
[ "$(basename "${debs[0]}")" = "glyphwise_1.00_$arch.deb" ] ||
    fail "$(basename "${debs[0]}") is a package for $arch"
mv "${debs[0]}" "$out/"
deb=$out/glyphwise_1.00_$arch.deb

[ "$(dpkg-deb -f "$deb" Package)" = glyphwise ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.00 ] || fail "package version"

# The package depends on the package of every library the program links, as
# this release names it, and on Qt's Wayland platform plugin, which the
# program only loads at run time; and this system meets every dependency.
depends=$(dpkg-deb -f "$deb" Depends)
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/glyphwise >"$out/glyphwise"
chmod +x "$out/glyphwise"
depended_on=$(sed 's/([^)]*)//g; s/[,|]/\n/g; s/ //g' <<<"$depends")
# The program's machine is that of the C library of the package's
# architecture. readelf names every machine; this machine's objdump knows
# its own alone.
multiarch=$(dpkg-architecture --host-arch "$arch" --query DEB_HOST_MULTIARCH)
machine_of() {
    readelf --file-header "$1" | sed -n 's/^ *Machine: *//p'
}
libc=/usr/lib/$multiarch/libc.so.6
[ -f "$libc" ] || fail "no C library for $arch ($libc) on this system"
[ "$(machine_of "$out/glyphwise")" = "$(machine_of "$libc")" ] ||
    fail "the $arch package holds a program for $(machine_of "$out/glyphwise")"
libraries=$(objdump -p "$out/glyphwise" | awk '$1 == "NEEDED" {print $2}')
[ -n "$libraries" ] || fail "the program links no library"
for library in $libraries; do
    # Where the dynamic loader of that architecture finds it; Debian 12's
    # packages still name /lib for what is now in /usr/lib.
    owner=
    for path in "/usr/lib/$multiarch/$library" "/lib/$multiarch/$library"; do
        [ -e "$path" ] || continue
        owner=$(dpkg-query -S "$(realpath "$path")" 2>/dev/null || dpkg-query -S "$path" 2>/dev/null) &&
            break
    done
    [ -n "$owner" ] || fail "no package of this system holds $library for $arch"
    owner=${owner%%:*}
    grep -qxF "$owner" <<<"$depended_on" ||
        fail "Depends lacks $owner, the package of $library: $depends"
done
grep -qxF qt6-wayland <<<"$depended_on" || fail "Depends lacks qt6-wayland: $depends"
# A Latin font for the captions, which the program's own font cannot draw.
grep -qE '(^|, )fonts-dejavu-core( \||,|$)' <<<"$depends" ||
    fail "Depends names no Latin font for the captions: $depends"
while IFS= read -r dependency; do
    met=
    while IFS= read -r alternative; do
        read -r name relation version <<<"$(sed 's/[()]/ /g' <<<"$alternative")"
        # The instance of the package's architecture, or of all.
        installed=$(dpkg-query -W -f='${db:Status-Abbrev}${Architecture} ${Version}\n' "$name" 2>/dev/null |
            awk -v arch="$arch" '$1 == "ii" && ($2 == arch || $2 == "all") { print $3; exit }') || continue
        [ -n "$installed" ] || continue
        if [ -z "$relation" ] || dpkg --compare-versions "$installed" "$relation" "$version"; then
            met=yes
        fi
    done < <(tr '|' '\n' <<<"$dependency")
    [ -n "$met" ] || fail "this system does not meet the dependency $dependency"
done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//')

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
