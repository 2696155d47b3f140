# shellcheck shell=bash
# Sourced by the Windows checks: a private X server with a window manager
# (Openbox) and a fresh Wine prefix that holds Wine's own fonts, as a
# Windows system holds its own; everything goes on exit. Exports DISPLAY,
# WINEPREFIX and WINEDEBUG, and sets wine_dir, a scratch folder.
# Needs: Xvfb, openbox, wine, fonts-wine.

# shellcheck source=../scripts/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.sh"
wine_dir=$xvfb_dir
stop_wine_session() {
    wineserver -k 2>/dev/null || true
    [ -z "${wm_pid:-}" ] || kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$xvfb_dir"
}
trap stop_wine_session EXIT

# shellcheck source=../scripts/utf8-locale.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/utf8-locale.sh"
use_utf8_locale
export XDG_RUNTIME_DIR=$wine_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME=$wine_dir/home
mkdir -p "$HOME"
openbox >"$wine_dir/openbox.log" 2>&1 &
wm_pid=$!

export WINEPREFIX=$wine_dir/prefix WINEDEBUG=-all
# No Gecko or Mono: the program needs neither, and Wine would ask to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# One Wine server and Wine's own services for the whole session, started
# here with no pipe of the checks open: services that a check's command
# started would hold its output open after it ended.
wineserver --persistent --foreground </dev/null >/dev/null 2>&1 &
wineboot --init </dev/null >"$wine_dir/wineboot.log" 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
