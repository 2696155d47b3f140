#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing, without their
# recommends, through sudo when not root. Other installs on the machine are
# waited for, not failed on.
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
echo "Installing ${missing[*]}"
# Roots of one release share one download folder, whose lock apt does not wait
# for; runs take turns on it here.
"${sudo[@]}" mkdir -p /var/cache/apt/archives
exec 7>>/var/cache/apt/archives/lock
flock 7
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
