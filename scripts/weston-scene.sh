# shellcheck shell=bash
# Sourced by the checks that ask Weston where a window stands.
#
#   weston-debug scene-graph | weston_toplevel PID TITLE
#
# prints, for the top-level window TITLE of process PID, its opaque region
# (the window without the decorations Qt draws around it) and the outputs it
# shows on: "X1 Y1 X2 Y2 OUTPUT...", each output named once. It prints
# nothing when Weston shows no such window. The scene graph is Weston's debug
# text, written for people, and its wording changes from one release to the
# next: a view's header names its role, process and title in other words,
# and Weston 10 lists a view's outputs on one "outputs:" line where Weston 16
# gives an "output:" line to each of its paint nodes. So this reads it by
# what it says: the view whose header holds the role xdg_toplevel, "PID PID,"
# and the quoted title; within it, the opaque region's corners and the names
# in brackets on its output lines.
# Needs: awk.

weston_toplevel() {
    awk -v pid="PID $1," -v title="'$2'" '
        function corners(line) {
            sub(/.*\[opaque: /, "", line)
            gsub(/->/, " ", line)
            gsub(/[^-0-9]+/, " ", line)
            return line
        }
        /^[^ \t]/ { inview = 0 }
        /^[ \t]+View / {
            inview = index($0, "xdg_toplevel") && index($0, pid) && index($0, title)
            if (inview) found = 1
            next
        }
        inview && /\[opaque: / { region = corners($0) }
        inview && /^[ \t]+outputs?: / {
            line = $0
            while (match(line, /\([^)]*\)/)) {
                name = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
                if (name != "primary" && !(name in seen)) {
                    seen[name] = 1
                    outputs = outputs " " name
                }
            }
        }
        END {
            if (found && region != "") {
                n = split(region, at, " ")
                print at[1], at[2], at[3], at[4] outputs
            }
        }'
}
