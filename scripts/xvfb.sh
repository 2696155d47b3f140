# Sourced by the scripts that need a real X server: starts Xvfb on a display
# number it finds free, exports DISPLAY, and stops the server on exit.
# Needs: Xvfb (package xvfb).

xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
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
