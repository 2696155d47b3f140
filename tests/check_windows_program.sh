#!/usr/bin/env bash
# Runs the Windows program under Wine in Xvfb with a window manager, in a
# fresh Wine prefix, and judges it (check_windows_program.py).
#   check_windows_program.sh GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR
# Needs: what tests/wine_session.sh needs, xdotool, wmctrl, ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
probe=$(realpath "$2")
pictures=$(realpath -m "$3")
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
python3 -u "$here/check_windows_program.py" "$exe" "$probe" "$pictures"
