#!/usr/bin/env bash
# Runs Debian's package checker on the package that check_package.sh left in
# the build folder. Any error or warning fails; the info and pedantic notes
# (experimental ones too) are shown as well, for whoever reads the log.
#   check_lintian.sh BUILD_DIR
# Needs: lintian.
set -euo pipefail
# The package of whatever architecture the build is for.
debs=("$1"/artifacts/glyphwise_1.00_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
    echo "FAIL: not one glyphwise_1.00_*.deb in $1/artifacts; the debian_package test makes it" >&2
    exit 1
}
deb=${debs[0]}
lintian --fail-on error,warning --tag-display-limit 0 --display-info --pedantic --display-experimental "$deb"
echo "lintian passes $(basename "$deb")"
