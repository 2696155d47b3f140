#!/usr/bin/env bash
# What a Windows user meets beyond the program's own window, under Wine in
# one fresh prefix: the installer put in and taken out again
# (check_windows_installer.py), a screen reader's view through UI
# Automation (check_windows_accessibility.py), and the window in dark mode
# as Windows 11 shows it (check_windows_dark.py).
#   check_windows_desktop.sh PACKAGE GLYPHWISE_EXE WINE_PROBE_EXE UIA_PROBE_EXE PICTURES_DIR
# Needs: what tests/wine_session.sh needs, msitools, xdotool, ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
exe=$(realpath "$2")
probe=$(realpath "$3")
uia=$(realpath "$4")
pictures=$(realpath -m "$5")
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
# Wine would mirror the Start menu into this machine's desktop menus and
# keep a note of it; a Windows user's Start menu is all that counts here.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
python3 -u "$here/check_windows_installer.py" "$package" "$exe" "$probe" "$pictures/installed"
python3 -u "$here/check_windows_accessibility.py" "$exe" "$probe" "$uia"
python3 -u "$here/check_windows_dark.py" "$exe" "$probe" "$pictures"
