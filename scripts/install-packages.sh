#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing, without their
# recommends, through sudo when not root. Other installs on the machine are
# waited for, not failed on. Says in one line what it installs; apt speaks
# only when it fails, and then in full, after one line that says why.
#   scripts/install-packages.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing from Debian's archive: ${missing[*]}"
# Runs that share one download folder take turns on it here: apt does not
# wait for that folder's lock.
"${sudo[@]}" mkdir -p /var/cache/apt/archives
exec 7>>/var/cache/apt/archives/lock
flock 7
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
{
    "${sudo[@]}" apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
            -o DPkg::Lock::Timeout=600 "${missing[@]}"
} >"$log" 2>&1 </dev/null || status=$?
if [ "$status" -ne 0 ]; then
    why=$(grep -m 1 '^E: ' "$log" || echo "apt-get ended with status $status")
    echo "Installing the packages failed: $why. apt's words follow." >&2
    cat "$log" >&2
    exit "$status"
fi
