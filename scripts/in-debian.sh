#!/usr/bin/env bash
# Runs a command on another Debian release: in a fresh root of that release,
# on a clean clone of this repository's committed HEAD.
#
#   sudo scripts/in-debian.sh [--arch ARCH] [--copy FILE]... [--out DIR] [--cache DIR]... RELEASE COMMAND...
#   sudo scripts/in-debian.sh trixie ./dev.sh test
#
# --copy puts FILE into /work inside the root, for the command to use; what
# the command leaves in /work/out is copied to DIR at its end. --cache DIR
# (made when missing) shows this machine's DIR at the same path inside the
# root, for what a command keeps from one run to the next, such as a library
# it builds once. --arch ARCH makes the root one of that Debian architecture
# (arm64, say) instead of this machine's, kept as RELEASE-ARCH beside the
# others; this machine must run its programs, natively or through qemu-user
# with binfmt_misc (scripts/arm64-emulation.sh), and mmdebstrap then needs
# arch-test (installed when missing).
# The command runs as root in /work/glyphwise inside the root, with nothing of
# this machine's environment but CI and TERM: no locale, as in a minimal
# container. The base root is made once with Debian's mmdebstrap (the minbase
# variant: the essential packages and apt) and kept under
# GLYPHWISE_ROOTS (/var/cache/glyphwise/roots); every run then works on a
# throw-away overlay of it, so no run sees what an earlier one installed,
# built or left behind. Only the packages apt downloads are kept between runs,
# in a cache beside the base root: each run sees the cache as a folder of its
# own (hard links), so runs at the same time never wait on one another's apt
# lock, and what a run downloads joins the cache at its end. Processes the command leaves running end
# with it, and so do its mounts. GLYPHWISE_FRESH_ROOT=1 makes the base root
# anew.
#
# Needs: root, and mmdebstrap (installed when missing).
set -euo pipefail

usage() {
    echo "usage: $0 [--arch ARCH] [--copy FILE]... [--out DIR] [--cache DIR]... RELEASE COMMAND..." >&2
    exit 2
}
copies=()
out=
caches=()
arch=
while [ $# -gt 0 ]; do
    case "$1" in
    --arch)
        [ $# -ge 2 ] || usage
        arch=$2
        shift 2
        ;;
    --copy)
        [ $# -ge 2 ] && [ -f "$2" ] || usage
        copies+=("$(realpath "$2")")
        shift 2
        ;;
    --out)
        [ $# -ge 2 ] || usage
        out=$(realpath -m "$2")
        shift 2
        ;;
    --cache)
        [ $# -ge 2 ] || usage
        caches+=("$(realpath -m "$2")")
        shift 2
        ;;
    *) break ;;
    esac
done
[ $# -ge 2 ] || usage
release=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: making and entering a root takes root; run it with sudo" >&2
    exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
roots=${GLYPHWISE_ROOTS:-/var/cache/glyphwise/roots}
mirror=${GLYPHWISE_MIRROR:-http://deb.debian.org/debian}
security_mirror=${GLYPHWISE_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
native_arch=$(dpkg --print-architecture)
[ -n "$arch" ] || arch=$native_arch
name=$release
[ "$arch" = "$native_arch" ] || name=$release-$arch
base=$roots/$name
apt_cache=$roots/$name-apt-archives

command -v mmdebstrap >/dev/null || "$repo/scripts/install-packages.sh" mmdebstrap
[ "$arch" = "$native_arch" ] || command -v arch-test >/dev/null ||
    "$repo/scripts/install-packages.sh" arch-test

# The root's apt judges a Release file's age as this machine's apt does: a
# machine told to take an expired Release (a mirror that lags behind, as a
# testing release's may by weeks) would otherwise make no root of that
# release.
apt_options=()
valid_until=true
eval "$(apt-config shell valid_until Acquire::Check-Valid-Until)"
[ "$valid_until" != false ] || apt_options+=(--aptopt='Acquire::Check-Valid-Until "false"')

mkdir -p "$roots" "$apt_cache/partial"
# Runs only read the base root, so they share it; making it (anew) waits for
# every run on it to end, and runs wait for it to be made.
exec 9>"$roots/$name.lock"
flock --shared 9
# The base root counts only once mmdebstrap has finished it.
if [ "${GLYPHWISE_FRESH_ROOT:-}" = 1 ] || [ ! -e "$base/.glyphwise-complete" ]; then
    flock 9
    if [ "${GLYPHWISE_FRESH_ROOT:-}" = 1 ] || [ ! -e "$base/.glyphwise-complete" ]; then
        rm -rf "$base"
        echo "Making a $release $arch root in $base"
        mmdebstrap --variant=minbase --quiet --arch="$arch" "${apt_options[@]}" "$release" "$base" \
            "deb $mirror $release main" \
            "deb $mirror $release-updates main" \
            "deb $security_mirror $release-security main"
        touch "$base/.glyphwise-complete"
    fi
    flock --shared 9
fi

run=$(mktemp -d "/var/tmp/glyphwise-$name.XXXXXX")
cleanup() {
    rm -rf "$run"
}
trap cleanup EXIT
mkdir -p "$run/upper" "$run/work" "$run/root" "$run/archives/partial"
find "$apt_cache" -maxdepth 1 -name '*.deb' -exec cp -l -t "$run/archives" {} +
git clone --quiet --no-hardlinks "$repo" "$run/clone"
mkdir "$run/out"
[ ${#copies[@]} -eq 0 ] || cp "${copies[@]}" "$run/"
[ ${#caches[@]} -eq 0 ] || mkdir -p "${caches[@]}"

# A private mount and process namespace: the overlay, /proc, /dev and the
# bind mounts go when it ends, and so does whatever the command started.
status=
# shellcheck disable=SC2016 # expanded by the inner shell
unshare --mount --pid --fork --kill-child bash -euo pipefail -c '
    run=$1 base=$2 caches=$3
    shift 3
    root=$run/root
    mount --make-rprivate /
    mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount -t tmpfs -o mode=755 tmpfs "$root/dev"
    for node in null zero full random urandom tty; do
        touch "$root/dev/$node"
        mount --bind "/dev/$node" "$root/dev/$node"
    done
    mkdir "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    ln -s pts/ptmx "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    ln -s /proc/self/fd "$root/dev/fd"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount --bind "$run/archives" "$root/var/cache/apt/archives"
    while IFS= read -r cache; do
        [ -n "$cache" ] || continue
        mkdir -p "$root$cache"
        mount --bind "$cache" "$root$cache"
    done <<<"$caches"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    mkdir -p "$root/work"
    mv "$run/clone" "$root/work/glyphwise"
    find "$run" -maxdepth 1 -type f -exec mv -t "$root/work" {} +
    mkdir "$root/work/out"
    mount --bind "$run/out" "$root/work/out"
    exec chroot "$root" /usr/bin/env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root TERM="${TERM:-dumb}" ${CI:+CI=$CI} \
        /bin/sh -c "cd /work/glyphwise && exec \"\$@\"" sh "$@"
' sh "$run" "$base" "$(printf '%s\n' "${caches[@]}")" "$@" || status=$?
# Downloads join the cache whole (apt finishes them in partial/), each by one
# link, so a run at the same time sees a package there or not at all.
find "$run/archives" -maxdepth 1 -name '*.deb' -links 1 -exec ln -t "$apt_cache" {} + 2>/dev/null || true
if [ -n "$out" ] && [ -n "$(ls -A "$run/out")" ]; then
    mkdir -p "$out"
    cp -r "$run/out/." "$out/"
fi
exit "${status:-0}"
