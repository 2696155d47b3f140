#!/usr/bin/env bash
# Runs the program on a real display, as a screen reader's user would: on
# Wayland (a headless Weston, no X display anywhere) or on X11 (Xvfb), in a
# private D-Bus session with accessibility switched on. accessible_turn.py
# then plays a whole turn through the accessibility interface and presses
# Quit; the program must end with status 0 and print nothing.
# On Wayland it also shows, from the compositor's side, that the program is a
# native Wayland client: Qt's Wayland platform plugin is loaded, X11's is not,
# and Weston holds its top-level window "Glyphwise!", as wide as the client
# area and as high as the menu bar and the client area together.
# With orca, the screen reader Orca listens on X11 (Xvfb) from the start, its
# speech written to its debug log, which the driver is given to read:
#   check_accessible_turn.sh wayland|x11|orca PROGRAM DRIVER
# Needs: weston or xvfb; dbus, at-spi2-core, python3-pyatspi; orca, xdotool.
set -euo pipefail

# The bus daemons log to their stderr; keep it out of the check's own report.
if [ "${1:-}" != --on-private-bus ]; then
    command -v dbus-run-session >/dev/null || {
        echo "FAIL: no dbus-run-session (package dbus)" >&2
        exit 1
    }
    # Orca answers from timers and queues of its own: on a busy machine it
    # now and then misses a focus or a key that it reads at other times (one
    # run in ten here, whatever the program). A turn with Orca that fails is
    # played once more, in a fresh session, after the first one's report; a
    # fault of the program fails both.
    if [ "${1:-}" = orca ]; then
        dbus-run-session -- bash "$0" --on-private-bus "$@" 3>&2 2>/dev/null && exit 0
        echo "The turn with Orca failed; playing it once more in a fresh session" >&2
    fi
    exec dbus-run-session -- bash "$0" --on-private-bus "$@" 3>&2 2>/dev/null
fi
exec 2>&3 3>&-
platform=$2
program=$3
driver=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/utf8-locale.sh
. "$here/../scripts/utf8-locale.sh"
use_utf8_locale

case "$platform" in
wayland)
    # shellcheck source=../scripts/weston.sh
    . "$here/../scripts/weston.sh"
    work=$weston_dir
    ;;
x11 | orca)
    # shellcheck source=../scripts/xvfb.sh
    . "$here/../scripts/xvfb.sh"
    work=$xvfb_dir
    XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    ;;
*)
    echo "usage: $0 wayland|x11|orca PROGRAM DRIVER" >&2
    exit 2
    ;;
esac

fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -n "${orca_pid:-}" ] && kill "$orca_pid" 2>/dev/null
    exit 1
}

# What the desktop does when the user turns on a screen reader. The bus
# starts the accessibility bus with the private runtime folder: without it,
# the accessibility bus's socket would be the user's one in ~/.cache, which
# the check of another session at the same time would take over or remove.
/usr/bin/python3 - <<'EOF'
import os
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
bus.call_sync(
    "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
    "UpdateActivationEnvironment",
    GLib.Variant("(a{ss})", ({"XDG_RUNTIME_DIR": os.environ["XDG_RUNTIME_DIR"]},)),
    None, Gio.DBusCallFlags.NONE, -1, None)
bus.call_sync(
    "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
    GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
    None, Gio.DBusCallFlags.NONE, -1, None)
EOF

# Orca writes what it says to its debug log whether or not a speech
# synthesiser speaks it; it is given none (speech-dispatcher is never
# started), and no braille display. Its settings start from the defaults. It
# writes the log a line at a time only to a terminal, so it runs on one of
# script's, which copies it to the log as it comes. Orca starts only while no
# other Orca of the user runs on the machine (another suite's, say): it then
# waits its turn, up to two minutes. Sets orca_pid.
start_orca() {
    mkdir "$work/orca"
    local deadline=$((SECONDS + 120))
    while :; do
        rm -f "$work/orca.log" "$work/orca.pid"
        SPEECHD_CMD=/bin/false HOME=$work/orca script --quiet --flush --command \
            "echo \$\$ >'$work/orca.pid'; exec orca --user-prefs '$work/orca' --disable braille --debug-file /dev/tty" \
            "$work/orca.log" </dev/null >/dev/null 2>&1 &
        orca_terminal=$!
        orca_pid=$(for _ in $(seq 100); do [ -s "$work/orca.pid" ] && cat "$work/orca.pid" && break; sleep 0.02; done)
        for _ in $(seq 200); do
            grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log" 2>/dev/null && return
            kill -0 "$orca_terminal" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$orca_terminal" 2>/dev/null; then
            fail "Orca did not start in 10 s: $(tail -n 20 "$work/orca.log")"
        fi
        wait "$orca_terminal" 2>/dev/null
        grep -q "Another screen reader process is already running" "$work/orca.log" &&
            [ "$SECONDS" -lt "$deadline" ] || fail "Orca did not start: $(tail -n 20 "$work/orca.log")"
        sleep 2
    done
}

driver_args=()
if [ "$platform" = orca ]; then
    start_orca
    driver_args=("$work/orca.log")
fi

"$program" >"$work/output" 2>&1 &
pid=$!
if [ "$platform" = orca ]; then
    # There is no window manager: the window gets the keyboard from the test.
    find_glyphwise_window || fail "no window \"Glyphwise!\""
    xdotool windowfocus --sync "$window"
fi

if [ "$platform" = wayland ]; then
    # Weston's own account of its windows and their places: the opaque part
    # of the surface is the window without the decorations Qt draws around it.
    # shellcheck source=../scripts/weston-scene.sh
    . "$here/../scripts/weston-scene.sh"
    view=
    for _ in $(seq 100); do
        view=$(weston-debug scene-graph 2>/dev/null | weston_toplevel "$pid" 'Glyphwise!') || true
        [ -n "$view" ] && break
        sleep 0.1
    done
    [ -n "$view" ] ||
        fail "Weston shows no window \"Glyphwise!\" of the program; it printed: $(cat "$work/output")"
    read -r x1 y1 x2 y2 _ <<<"$view"
    compositor_size=$((x2 - x1))x$((y2 - y1))
    plugins=$(grep -o 'platforms/lib[a-z-]*\.so' "/proc/$pid/maps" | sort -u | tr '\n' ' ')
    grep -q 'libqwayland' <<<"$plugins" || fail "no Wayland platform plugin loaded: $plugins"
    ! grep -q 'libqxcb' <<<"$plugins" || fail "the X11 platform plugin is loaded: $plugins"
    echo "native Wayland client: loaded ${plugins% }; Weston shows \"Glyphwise!\", $compositor_size"
fi

/usr/bin/python3 "$driver" "$pid" "${driver_args[@]}" | tee "$work/turn" ||
    fail "the turn through AT-SPI failed"

if [ "$platform" = wayland ]; then
    window_size=$(sed -n 's/.*window with menu bar \([0-9]*x[0-9]*\).*/\1/p' "$work/turn")
    [ "$window_size" = "$compositor_size" ] ||
        fail "Weston's window is $compositor_size, the program's $window_size"
fi

for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 5 s after Quit"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "ended with status $status, printing: $(cat "$work/output")"
[ ! -s "$work/output" ] || fail "printed: $(cat "$work/output")"
echo "Quit: ended with status 0, printed nothing"
if [ -n "${orca_pid:-}" ]; then
    kill "$orca_pid"
    for _ in $(seq 50); do
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$orca_pid" 2>/dev/null || true
    wait "$orca_terminal" 2>/dev/null || true
fi
