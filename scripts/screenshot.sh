#!/usr/bin/env bash
# Takes the README's screenshot: starts the program in a private X server,
# plays one turn (draws a letter, picks "Q", asks the professor) and saves the
# window as a PNG.
#
#   scripts/screenshot.sh [PROGRAM] [OUTPUT]
#
# Needs: Xvfb, xdotool, ImageMagick (packages xvfb, xdotool, imagemagick).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/app/glyphwise}
output=${2:-$here/../docs/screenshot.png}

# shellcheck source=xvfb.sh
. "$here/xvfb.sh"

"$program" &
program_pid=$!
find_glyphwise_window
press_and_see 152 76  # Press to for a new letter.
press_and_see 128 288 # Q
press_and_see 416 240 # Ask ProfessorMarrowby.

mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
kill "$program_pid"
echo "saved $output"
