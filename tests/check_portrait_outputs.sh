#!/usr/bin/env bash
# Shows the program on a real compositor with two outputs side by side, X1 at
# scale 1 and X2 at scale 2 (Weston's X11 backend inside Xvfb), and checks the
# portrait's pixels in a screenshot of each output: started with the pointer
# on either output, the window opens there with the drawing for that output's
# scale, pixel for pixel. It then drags the window by its title bar wholly
# onto the other output and back, and checks the portrait again after each
# move once Weston has told the program that its window left the output it
# was on; Weston 10 (Debian 12) tells it only of the output it enters, so
# there Qt keeps the first output's scale and the moves are shown, not judged.
# Screenshots are kept in ARTIFACTS.
#   check_portrait_outputs.sh PROGRAM ASSETS ARTIFACTS
# Needs: xvfb, weston, xdotool, imagemagick.
set -euo pipefail
program=$1
assets=$2
artifacts=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"

# Room for both outputs' X windows side by side: 640 and 1280 pixels wide.
xvfb_screen=1920x960x24
# shellcheck source=../scripts/xvfb.sh
. "$here/../scripts/xvfb.sh"
work=$xvfb_dir
runtime=$work/runtime
mkdir -m 700 "$runtime"
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
background-color=0xff406080
panel-position=none

[output]
name=X1
mode=640x480
scale=1

[output]
name=X2
mode=640x480
scale=2
INI
socket=glyphwise-outputs-$$
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --output-count=2 \
    --config="$work/weston.ini" --socket="$socket" --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
pid=
trap 'kill $pid "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
[ -S "$runtime/$socket" ] || fail "Weston did not start: $(cat "$work/weston.log")"
# Weston logs each output's X window as it makes it: X1's first, then X2's.
for _ in $(seq 100); do
    x2_window=$(sed -n 's/.*x11 output .*, window id \([0-9]*\)$/\1/p' "$work/weston.log" | sed -n 2p)
    [ -n "$x2_window" ] && break
    sleep 0.1
done
[ -n "$x2_window" ] || fail "no X window of Weston's output X2: $(cat "$work/weston.log")"
# Both outputs' windows open at the top left of the X screen; X2 stands right
# of X1 as it does in Weston's layout. X1 shows X pixels 0-639 at scale 1, X2
# X pixels 640-1919 at scale 2.
# The left edge is read whole (sed reads all xdotool says, where grep -q may
# close the pipe early and fail the pipeline); a move that Weston's own
# placing of its window undid is made again.
x2_left() {
    xdotool getwindowgeometry --shell "$x2_window" | sed -n 's/^X=//p'
}
xdotool windowmove "$x2_window" 640 0
for _ in $(seq 100); do
    [ "$(x2_left)" = 640 ] && break
    sleep 0.1
    [ "$(x2_left)" = 640 ] || xdotool windowmove "$x2_window" 640 0
done
[ "$(x2_left)" = 640 ] ||
    fail "X2's window did not move right of X1's: it stands at X=$(x2_left)"

# shellcheck source=../scripts/weston-scene.sh
. "$here/../scripts/weston-scene.sh"
# Where Weston shows the program's window: "x1 y1 x2 y2 OUTPUT...".
toplevel() {
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket weston-debug scene-graph 2>/dev/null |
        weston_toplevel "$pid" 'Glyphwise!'
}

# Waits until the window stands wholly on output $1 and has drawn a frame
# there; sets left and top, the portrait's place in Weston's coordinates.
settle_on() {
    local view='' x1 y1 y2 outputs
    for _ in $(seq 100); do
        view=$(toplevel) || true
        read -r x1 y1 _ y2 outputs <<<"$view"
        [ "${outputs:-}" = "$1" ] && break
        sleep 0.1
    done
    [ "${outputs:-}" = "$1" ] ||
        fail "the window is not wholly on $1: Weston shows it at ${view:-no place}"
    # Image1 stands at (312, 8) in the 403-pixel client area below the menu bar.
    left=$((x1 + 312))
    top=$((y2 - 403 + 8))
    window_left=$x1
    title_row=$((y1 - 15))
    sleep 1
}

# The window's left edge in Weston's coordinates, while it moves.
current_left() {
    toplevel | cut -d ' ' -f 1
}

# Where the portrait stands in the screenshot, near the place $2, $3 worked
# out from the window's frame on an output of scale $1: the frames that Qt
# draws around its window differ from one Qt to the next. A patch from the
# middle of the drawing is looked for within a few pixels of that place; sets
# found_x and found_y, the portrait's top left corner in the screenshot.
find_portrait() {
    local scale=$1 patch=$((32 * $1)) margin=$((24 * $1)) drawing
    local inset=$(((206 * $1 - patch) / 2))
    drawing=$assets/professor.gif
    [ "$scale" = 1 ] || drawing=$assets/professor@${scale}x.gif
    convert "$drawing" -crop "${patch}x${patch}+$inset+$inset" +repage "$work/patch.png"
    convert "$shot" -crop "$((patch + 2 * margin))x$((patch + 2 * margin))+$(($2 + inset - margin))+$(($3 + inset - margin))" \
        +repage "$work/around.png"
    local at
    at=$({ compare -metric RMSE -subimage-search "$work/around.png" "$work/patch.png" null: 2>&1 || true; } |
        sed -n 's/.* @ \([0-9]*\),\([0-9]*\).*/\1 \2/p' | head -n 1)
    [ -n "$at" ] || fail "no portrait near $2, $3 in $shot"
    found_x=$(($2 - margin + ${at% *}))
    found_y=$(($3 - margin + ${at#* }))
}

# The mean difference of the portrait on output $1 from image $2, in parts of
# the full grey range.
difference() {
    local scale=1 x=$left y=$top
    if [ "$1" = X2 ]; then
        scale=2
        x=$((640 + (left - 640) * 2))
        y=$((top * 2))
    fi
    local side=$((206 * scale))
    find_portrait "$scale" "$x" "$y"
    x=$found_x y=$found_y
    convert "$shot" -crop "${side}x${side}+$x+$y" +repage "$work/portrait.png"
    # compare's status says only whether the images differ.
    { compare -metric MAE "$work/portrait.png" "$2" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\)).*/\1/p'
}

# The right drawing for each output, and what the output would show from the
# other one: the 1x drawing blown up on X2, the 2x drawing shrunk on X1.
convert "$assets/professor.gif" -filter point -resize 412x412 "$work/blown-up.png"
convert "$assets/professor@2x.gif" -resize 206x206 "$work/shrunk.png"
drawing_for() {
    case "$1" in
    X1) echo "$assets/professor.gif" ;;
    X2) echo "$assets/professor@2x.gif" ;;
    esac
}
drawing_against() {
    case "$1" in
    X1) echo "$work/shrunk.png" ;;
    X2) echo "$work/blown-up.png" ;;
    esac
}

# Checks the portrait on output $1 in a fresh screenshot named $2: close to
# the right drawing (an exact copy gives 0) and much closer to it than to the
# other drawing. With judge=no it only reports.
check() {
    shot=$artifacts/portrait-$2.png
    import -window root "$shot"
    local right wrong
    right=$(drawing_for "$1")
    wrong=$(drawing_against "$1")
    local to_right to_wrong
    to_right=$(difference "$1" "$right")
    to_wrong=$(difference "$1" "$wrong")
    echo "$2: portrait on $1 differs from its drawing by $to_right, from the other by $to_wrong"
    if [ "${judge:-yes}" != yes ]; then
        echo "$2: not judged: Weston did not tell the program that its window left an output"
        return 0
    fi
    local drawn_at
    drawn_at=$(window_buffer_scale)
    if [ "$drawn_at" != "${1#X}" ]; then
        echo "$2: not judged: Qt draws the whole window at scale $drawn_at on $1, and Weston enlarges it"
        return 0
    fi
    awk -v r="$to_right" -v w="$to_wrong" 'BEGIN { exit !(r < 0.002 && r * 4 < w) }' ||
        fail "$2: the portrait on $1 is not the drawing for its scale"
}

# Drags the title bar from X pixel $1 to $2 on row $3 in small steps.
drag() {
    xdotool mousemove "$1" "$3" mousedown 1
    for x in $(seq "$1" $(($2 > $1 ? 16 : -16)) "$2"); do
        xdotool mousemove "$x" "$3"
        sleep 0.02
    done
    xdotool mouseup 1
}

start_on() {
    xdotool mousemove "$2" 240
    sleep 0.3
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=client "$program" >/dev/null 2>"$work/wayland-$1" &
    pid=$!
    log=$work/wayland-$1
    settle_on "$1"
}

# The program's Wayland log names objects interface@id with Debian 12's
# libwayland and interface#id with Debian 13's.
# Whether the program has heard that its window left an output: Qt follows
# the output the window entered first until it leaves it.
left_an_output() {
    local surface
    surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface[@#][0-9]*, wl_surface[@#]\([0-9]*\)).*/\1/p' "$work/wayland-$1" | head -n 1)
    grep -q "wl_surface[@#]$surface\.leave(" "$work/wayland-$1"
}

# The scale Qt last drew the program's window at. Qt 6.8 follows only the
# scale the compositor prefers for a surface, which this Weston never says, so
# there it draws at scale 1 on every output.
window_buffer_scale() {
    local surface
    surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface[@#][0-9]*, wl_surface[@#]\([0-9]*\)).*/\1/p' "$log" | head -n 1)
    sed -n "s/.*wl_surface[@#]$surface\.set_buffer_scale(\([0-9]*\)).*/\1/p" "$log" | tail -n 1
}

stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

start_on X1 320
check X1 start-on-1x
# A drag stops at the edge of the output it started on, so each way takes
# two: to the edge, and on from the part of the title bar across it. On X2
# Weston's coordinates are doubled into X pixels from its left edge at 640.
drag $((window_left + 150)) 639 "$title_row"
sleep 0.5
from=$(current_left)
drag 680 $((680 + 2 * (680 - from))) $((title_row * 2))
settle_on X2
judge=$(left_an_output X1 && echo yes || echo no) check X2 moved-to-2x
drag $((640 + (window_left + 150 - 640) * 2)) 640 $((title_row * 2))
sleep 0.5
from=$(current_left)
press=$(((from + 640) / 2))
drag "$press" $((press - (from - 40))) "$title_row"
settle_on X1
judge=$(left_an_output X1 && echo yes || echo no) check X1 moved-back-to-1x
stop

start_on X2 1280
check X2 start-on-2x
stop
