#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads:
# the program, its desktop entry, its AppStream metainfo and its icons.
#   check_install.sh BUILD_DIR
# Needs: desktop-file-validate (desktop-file-utils), appstreamcli (appstream), file.
set -euo pipefail
build=$1
id=io.github.glyphwise.Glyphwise
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -x "$prefix/bin/glyphwise" ] || fail "no bin/glyphwise"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=glyphwise' "$desktop" || fail "desktop entry does not start glyphwise"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q '<release version="1.00"' "$metainfo" || fail "metainfo lacks release 1.00"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the desktop entry"

for size in 16 32; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}px icon"
done
echo "installed files check out"
