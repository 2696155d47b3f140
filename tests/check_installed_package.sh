#!/usr/bin/env bash
# Installs a Glyphwise package with apt, as a user does, and runs the
# installed /usr/bin/glyphwise in a real X server: its window must show,
# painted, at its designed size, a turn must change it, and Quit must end it
# with status 0 without its having printed anything. Meant for a fresh root of
# another Debian release (scripts/in-debian.sh), to show that a package built
# on one release installs and runs on the other.
#   check_installed_package.sh PACKAGE.deb [SCREENSHOT]
# Needs: root and apt; installs the package, xvfb, xdotool and imagemagick.
set -euo pipefail
deb=$(realpath "$1")
screenshot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

font_files() {
    if [ -d /usr/share/fonts ]; then
        find /usr/share/fonts -name '*.[ot]tf' | wc -l
    else
        echo 0
    fi
}
# A fresh root has no font; the package alone must bring one for the
# captions, or Qt would draw them in the program's own Tengwar font.
fonts_before=$(font_files)
# apt's words are shown only when it fails, after the line that says so.
apt_log=$(mktemp)
apt_quietly() {
    local what=$1
    shift
    DEBIAN_FRONTEND=noninteractive "$@" >"$apt_log" 2>&1 || {
        echo "FAIL: $what: $(grep -m 1 '^E: ' "$apt_log" || echo "apt failed")" >&2
        cat "$apt_log" >&2
        exit 1
    }
}
apt_quietly "apt could not read the archive" apt-get update -q
apt_quietly "apt could not install $(basename "$deb")" \
    apt-get install -y -q --no-install-recommends "$deb"
fonts_after=$(font_files)
[ "$fonts_after" -gt 0 ] || fail "the package brought no font for the captions"
echo "font files before the package: $fonts_before; after it: $fonts_after"
apt_quietly "apt could not install the X server and tools" \
    apt-get install -y -q --no-install-recommends xvfb xdotool imagemagick
rm -f "$apt_log"
[ "$(dpkg-query -W -f='${Version}' glyphwise)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the installed glyphwise is not the package's version"
echo "installed $(basename "$deb") on Debian $(cat /etc/debian_version)"

# shellcheck source=../scripts/utf8-locale.sh
. "$here/../scripts/utf8-locale.sh"
use_utf8_locale
# shellcheck source=../scripts/xvfb.sh
. "$here/../scripts/xvfb.sh"
XDG_RUNTIME_DIR=$xvfb_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR

/usr/bin/glyphwise >"$xvfb_dir/output" 2>&1 &
pid=$!
find_glyphwise_window || fail "no window \"Glyphwise!\" appeared; it printed: $(cat "$xvfb_dir/output")"
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ "$width" -eq 558 ] && [ "$menu_bar" -gt 0 ] ||
    fail "the window is $width pixels wide with a menu bar of $menu_bar; it should be 558 and some"

# The portrait alone brings many greys; an unpainted window has one colour.
import -window "$window" "$xvfb_dir/before.png"
colours=$(identify -format '%k' "$xvfb_dir/before.png")
[ "$colours" -gt 100 ] || fail "the window shows only $colours colours: it is not painted"
press_and_see 152 76 || fail "the draw changed nothing on screen" # Press to for a new letter.
press_and_see 48 208 || fail "the choice changed nothing on screen" # A
import -window "$window" "$xvfb_dir/during.png"
[ -z "$screenshot" ] || cp "$xvfb_dir/during.png" "$screenshot"
changed=$(compare -metric AE "$xvfb_dir/before.png" "$xvfb_dir/during.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "the draw and the choice changed nothing on screen"

press 280 376 # Quit
expect_clean_end "$pid" Quit
echo "the installed program showed its window ($colours colours), played a draw and a choice," \
    "and ended with status 0 on Quit, printing nothing"
