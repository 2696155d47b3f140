#!/usr/bin/env bash
# Builds the Windows Installer package of the program with Debian's wixl,
# from packaging/glyphwise.wxs, to the same bytes from the same program,
# version, commit and time, wherever it runs.
#
#   packaging/make_msi.sh MSI PROGRAM VERSION COMMIT EPOCH
#
# wixl writes three things of its own into a package: a random package
# code and the time of the build, twice (created, last saved), in the
# package's summary; and the program's modification time in its cabinet.
# So the package is built with the clock stopped at EPOCH (faketime -f: a
# clock that only starts there would pass the second on a busy machine;
# the times of files are left alone), the program is given EPOCH as its
# time, and the package code is set afterwards to one made from the commit
# (msibuild).
# Needs: wixl, msitools, faketime, python3.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 MSI PROGRAM VERSION COMMIT EPOCH" >&2; exit 2; }
msi=$1 program=$2 version=$3 commit=$4 epoch=$5
here=$(cd "$(dirname "$0")" && pwd)
template=$here/glyphwise.wxs
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$template")

# The product code names one version, so that Windows replaces an older
# one; the package code one build. Both follow from what they name.
code_for() {
    python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
        "$upgrade_code" "$1"
}
product_code=$(code_for "version $version")
package_code=$(code_for "commit $commit")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/glyphwise.exe"
touch --date="@$epoch" "$work/glyphwise.exe"
build_time=$(TZ=UTC date --date="@$epoch" '+%Y-%m-%d %H:%M:%S')
TZ=UTC NO_FAKE_STAT=1 faketime -f "$build_time" \
    wixl --arch x64 --output "$work/package.msi" \
    -D Version="$version" -D ProductCode="$product_code" \
    -D Program="$work/glyphwise.exe" -D Icon="$here/../assets/glyphwise.ico" \
    "$template" 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
TZ=UTC NO_FAKE_STAT=1 faketime -f "$build_time" \
    msibuild "$work/package.msi" -s "Glyphwise $version" "The Glyphwise developers" "x64;1033" \
    "{$package_code}"
mv "$work/package.msi" "$msi"
