#!/usr/bin/env bash
# Runs the program in a real X server, as a user would, twice: once closed
# by a window manager's close request, once ended by a pointer click on
# "Quit" in the middle of a turn. Each time it must end with status 0 within
# a few seconds and print nothing. The first run's screenshot is kept.
#   check_real_window.sh PROGRAM WM_CLOSE SCREENSHOT
# Needs: Xvfb, xdotool, ImageMagick (xvfb, xdotool, imagemagick), cmp (diffutils).
set -euo pipefail
program=$1
wm_close=$2
screenshot=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/utf8-locale.sh
. "$here/../scripts/utf8-locale.sh"
use_utf8_locale

# shellcheck source=../scripts/xvfb.sh
. "$here/../scripts/xvfb.sh"
XDG_RUNTIME_DIR=$xvfb_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The number of pixels that differ between two screenshots of the window,
# counted here from their raw RGB bytes: the wording of ImageMagick's
# compare report changes between releases (7.1.2 gives its AE count as a
# fraction of its own).
changed_pixels() {
    local size
    size=$(identify -format '%wx%h' "$1")
    [ "$(identify -format '%wx%h' "$2")" = "$size" ] || fail "the window's size changed: $size"
    convert "$1" -depth 8 "rgb:$xvfb_dir/a.rgb"
    convert "$2" -depth 8 "rgb:$xvfb_dir/b.rgb"
    # cmp lists each differing byte by its place, from 1; three make a pixel.
    { cmp -l "$xvfb_dir/a.rgb" "$xvfb_dir/b.rgb" || true; } |
        awk '{ print int(($1 - 1) / 3) }' | uniq | wc -l
}

start() {
    "$program" >"$xvfb_dir/output" 2>&1 &
    pid=$!
    find_glyphwise_window ||
        fail "no window \"Glyphwise!\" appeared; it printed: $(cat "$xvfb_dir/output")"
}

start
mkdir -p "$(dirname "$screenshot")"
import -window "$window" "$screenshot"
"$wm_close" "$window"
expect_clean_end "$pid" "close request"

start
import -window "$window" "$xvfb_dir/before.png"
press_and_see 152 76 || fail "the draw changed nothing on screen" # Press to for a new letter.
press_and_see 48 208 || fail "the choice changed nothing on screen" # A
import -window "$window" "$xvfb_dir/during.png"
changed=$(changed_pixels "$xvfb_dir/before.png" "$xvfb_dir/during.png")
[ "$changed" -gt 0 ] || fail "the draw and the choice changed nothing on screen"
echo "the draw and the choice changed $changed pixels"
press 280 376 # Quit
expect_clean_end "$pid" "Quit after a draw and a choice"
