#!/usr/bin/env bash
# Runs shellcheck over every shell script of the source: the files named
# *.sh and those whose first line starts a shell (dev.sh, .ci/run, ...),
# leaving out git's folder and the build folders at the top.
# It reads what they source, as .shellcheckrc says, and fails on any warning
# or error.
#   check_shell_scripts.sh SOURCE
# Needs: shellcheck (package shellcheck).
set -euo pipefail
cd "$1"

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -q -E '^#!.*(/|env )(ba)?sh( |$)'; then
        scripts+=("$file")
    fi
done < <(find . \( -path ./.git -o -path './build*' -o -path ./.test-fonts \) -prune -o \
    -type f -size -1024k -print0 | LC_ALL=C sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell script found in $1" >&2; exit 1; }
shellcheck -S warning "${scripts[@]}"
echo "shellcheck finds nothing to warn of in ${#scripts[@]} shell scripts"
