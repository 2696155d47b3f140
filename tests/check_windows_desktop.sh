#!/usr/bin/env bash
# What a Windows user meets beyond the program's own window, under Wine in
# one fresh prefix: the installer put in and taken out again
# (check_windows_installer.py).
#   check_windows_desktop.sh PACKAGE GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR
# Needs: what tests/wine_session.sh needs, msitools, xdotool, ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
exe=$(realpath "$2")
probe=$(realpath "$3")
pictures=$(realpath -m "$4")
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
# Wine would mirror the Start menu into this machine's desktop menus and
# keep a note of it; a Windows user's Start menu is all that counts here.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
python3 -u "$here/check_windows_installer.py" "$package" "$exe" "$probe" "$pictures/installed"
