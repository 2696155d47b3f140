#!/usr/bin/env bash
# What the program says when it starts: with no display to reach, one line
# that says so and status 1 (no abort, no advice to reinstall); with no
# locale at all, nothing, while its window shows and ends cleanly.
#   check_start_messages.sh PROGRAM WM_CLOSE
# Needs: Xvfb, xdotool (xvfb, xdotool).
set -euo pipefail
program=$1
wm_close=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

# Runs the program with no display in the given environment, which must end
# it at once with status 1 and one line about the display.
expect_no_display() {
    local what=$1
    shift
    local status=0
    timeout 20 env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" "${SANITIZER_OPTIONS[@]}" "$@" \
        "$program" >"$runtime/output" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "$what: ended with status $status: $(cat "$runtime/output")"
    [ "$(wc -l <"$runtime/output")" -eq 1 ] || fail "$what: printed more than one line: $(cat "$runtime/output")"
    grep -q 'found no display to open its window on' "$runtime/output" ||
        fail "$what: printed: $(cat "$runtime/output")"
    echo "$what: status 1, printed: $(cat "$runtime/output")"
}

# The sanitizers' settings, as the test was given them.
SANITIZER_OPTIONS=()
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!variable:-}" ] || SANITIZER_OPTIONS+=("$variable=${!variable}")
done

expect_no_display "DISPLAY and WAYLAND_DISPLAY unset" LC_ALL=C.UTF-8
# A display number no server answers on, and a Wayland socket that is not there.
expect_no_display "DISPLAY and WAYLAND_DISPLAY pointing nowhere" LC_ALL=C.UTF-8 \
    DISPLAY=:4095 WAYLAND_DISPLAY=glyphwise-nowhere
expect_no_display "no display and no locale"

# No locale at all, as in a bare container: the window shows, and nothing is
# printed from start to end.
# shellcheck source=../scripts/xvfb.sh
. "$here/../scripts/xvfb.sh"
env -i PATH="$PATH" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" "${SANITIZER_OPTIONS[@]}" \
    "$program" >"$xvfb_dir/output" 2>&1 &
pid=$!
find_glyphwise_window || fail "no locale: no window appeared; it printed: $(cat "$xvfb_dir/output")"
"$wm_close" "$window"
expect_clean_end "$pid" "no locale"
