#!/usr/bin/env bash
# Runs Debian's package checker on the package that check_package.sh left in
# the build folder. Any error or warning fails; the info and pedantic notes
# (experimental ones too) are shown as well, for whoever reads the log.
#   check_lintian.sh BUILD_DIR
# Needs: lintian.
set -euo pipefail
deb=$1/artifacts/glyphwise_1.00_$(dpkg --print-architecture).deb
[ -f "$deb" ] || {
    echo "FAIL: no $deb; the debian_package test makes it" >&2
    exit 1
}
lintian --fail-on error,warning --tag-display-limit 0 --display-info --pedantic --display-experimental "$deb"
echo "lintian passes $(basename "$deb")"
