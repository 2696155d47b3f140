# shellcheck shell=bash
# Sourced by the scripts that need a real X server: starts Xvfb on a display
# number it finds free, exports DISPLAY, and stops the server on exit.
# Sets the screen from xvfb_screen when it is set (as WIDTHxHEIGHTxDEPTH).
# The server keeps what its clients set on the root window (X resources, the
# work area) after they end, for the program started next.
# Needs: Xvfb (package xvfb); the window helpers below need xdotool.

xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${xvfb_screen:-1024x768x24}" 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$xvfb_dir"' EXIT
for _ in $(seq 100); do
    [ -s "$xvfb_dir/display" ] && break
    sleep 0.05
done
if [ ! -s "$xvfb_dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$xvfb_dir/log" >&2
    exit 1
fi
DISPLAY=:$(cat "$xvfb_dir/display")
export DISPLAY

# Waits up to 30 s for the window "Glyphwise!" to be shown and painted, and
# sets window (its X id) and menu_bar (the height above its 403-pixel client
# area). A painted window holds many colours (the portrait alone brings many
# greys); one not painted yet, the one colour behind it.
find_glyphwise_window() {
    local deadline=$((SECONDS + 30))
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Glyphwise!$' | head -n 1) ||
        return 1
    until [ "$(import -window "$window" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)" -gt 100 ] 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
    menu_bar=$(($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p') - 403))
}

# press X Y: clicks the pointer at a place in the window's client area. The
# program takes the clicks in turn, in the order given. Needs: xdotool.
press() {
    xdotool mousemove --window "$window" "$1" $(($2 + menu_bar)) click 1
}

# window_pixels FILE: the window's pixels now, as raw RGB bytes in FILE.
window_pixels() {
    import -window "$window" -depth 8 "rgb:$1"
}

# press_and_see X Y: presses as press does and waits up to 10 s for the
# window to show what the click changed; fails where it shows no change.
press_and_see() {
    local deadline=$((SECONDS + 10))
    window_pixels "$xvfb_dir/unpressed.rgb"
    press "$1" "$2"
    window_pixels "$xvfb_dir/pressed.rgb"
    while cmp -s "$xvfb_dir/unpressed.rgb" "$xvfb_dir/pressed.rgb"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
        window_pixels "$xvfb_dir/pressed.rgb"
    done
}

# expect_clean_end PID MOMENT: waits up to 20 s for the program started as
# PID, with its output in $xvfb_dir/output, to end: with status 0, having
# printed nothing. It ends at once; the sanitized build's leak check at the
# end takes a second or two on a busy machine. MOMENT names the moment in the
# report; the caller's fail() reports a fault.
expect_clean_end() {
    local pid=$1
    shift
    for _ in $(seq 400); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "$1: still running 20 s later"
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$1: ended with status $status, printing: $(cat "$xvfb_dir/output")"
    [ ! -s "$xvfb_dir/output" ] || fail "$1: printed: $(cat "$xvfb_dir/output")"
    echo "$1: ended with status 0, printed nothing"
}
