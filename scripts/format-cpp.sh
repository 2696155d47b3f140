#!/usr/bin/env bash
# Formats the project's C++ sources with the committed .clang-format, and
# nothing else: CMake's files and the scripts have no C++ syntax, and
# clang-format would break them.
#
#   scripts/format-cpp.sh [--check]
#
# --check changes nothing and fails, naming each place, where a source is not
# formatted so. Needs: clang-format (package clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
case "${1:-}" in
"") ;;
--check) mode=(--dry-run -Werror) ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
find app bench drill platform tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    LC_ALL=C sort -z | xargs -0 clang-format "${mode[@]}"
