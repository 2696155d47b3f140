# shellcheck shell=bash
# Sourced by the scripts that need a real Wayland compositor: starts a
# headless Weston on a private socket in a private XDG_RUNTIME_DIR, takes the
# X display out of the environment so that nothing falls back to X11, sets
# WAYLAND_DISPLAY and XDG_SESSION_TYPE as a Wayland desktop session does, and
# stops the compositor on exit. Weston runs with its debug interface, so that
# `weston-debug scene-graph` lists its windows.
# Needs: Weston (package weston).

weston_dir=$(mktemp -d)
XDG_RUNTIME_DIR=$weston_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
unset DISPLAY
export XDG_SESSION_TYPE=wayland
WAYLAND_DISPLAY=glyphwise-$$
weston --backend=headless-backend.so --no-config --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
    --width=1024 --height=768 >"$weston_dir/log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$weston_dir"' EXIT
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    echo "Weston did not start:" >&2
    cat "$weston_dir/log" >&2
    exit 1
fi
export WAYLAND_DISPLAY
