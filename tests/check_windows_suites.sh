#!/usr/bin/env bash
# Runs the cross-built Qt Test suites under Wine, headless as on Linux.
#   check_windows_suites.sh BUILD
# Needs: what tests/wine_session.sh needs.
set -euo pipefail
build=$1
# shellcheck source=wine_session.sh
. "$(dirname "$0")/wine_session.sh"
ctest --test-dir "$build" --output-on-failure
