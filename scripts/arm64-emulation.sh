# shellcheck shell=bash
# Sourced by scripts/build-arm64.sh: lets this machine run arm64 programs,
# which a root made with `scripts/in-debian.sh --arch arm64` is made of.
#
#   start_arm64_emulation   where the machine does not run aarch64 already,
#                           registers qemu-aarch64 with binfmt_misc
#   stop_arm64_emulation    removes that registration again, once no other
#                           run of this script still needs it
#   arm64_run COMMAND...    runs a command without the locks' descriptors
#
# The emulator is Debian 13's qemu-user (10.0; Debian 12's 7.2 failed to start
# the benchmark's child process), its static qemu-aarch64 unpacked from the package
# in a Debian 13 root and kept in GLYPHWISE_QEMU_CACHE
# (/var/cache/glyphwise/qemu-user), and registered with the line of the
# package's own binfmt.d file. Only that one format is registered, with
# the F flag: the kernel opens the emulator once, so a root needs no copy of
# it. Runs at the same time share the registration: each holds a lock on it
# while it runs, and the last one to end removes what one of them added
# (marked by a file in /run, which goes with the registration at a restart).
# Needs: root.

arm64_binfmt=/proc/sys/fs/binfmt_misc
arm64_qemu_cache=${GLYPHWISE_QEMU_CACHE:-/var/cache/glyphwise/qemu-user}
arm64_ours=/run/glyphwise-qemu-aarch64

# The locks stay with this shell: with their descriptors open, mmdebstrap's
# apt fails to download the packages of a new root.
arm64_run() {
    "$@" 5>&- 6>&-
}

# Unpacks qemu-aarch64 and its binfmt.d line from Debian 13's qemu-user, once.
fetch_arm64_qemu() {
    [ -e "$arm64_qemu_cache/.glyphwise-complete" ] && return 0
    local work
    work=$(mktemp -d /var/tmp/glyphwise-qemu.XXXXXX)
    echo "Fetching qemu-aarch64 from Debian 13's qemu-user into $arm64_qemu_cache"
    # shellcheck disable=SC2016 # expanded inside the root
    arm64_run scripts/in-debian.sh --out "$work" trixie sh -c '
        { apt-get update -q && apt-get install -y -q --download-only qemu-user; } >/tmp/apt.log 2>&1 ||
            { cat /tmp/apt.log >&2; exit 1; }
        deb=$(ls /var/cache/apt/archives/qemu-user_*.deb)
        dpkg-deb -x "$deb" /tmp/qemu
        cp /tmp/qemu/usr/bin/qemu-aarch64 /tmp/qemu/usr/share/qemu/binfmt.d/qemu-aarch64.conf /work/out/
        dpkg-deb -f "$deb" Version >/work/out/version'
    rm -rf "$arm64_qemu_cache"
    mkdir -p "$arm64_qemu_cache"
    # The name tells qemu that the kernel keeps the program's own argv[0]
    # (the P flag), as the package's link of that name does.
    cp "$work/qemu-aarch64" "$arm64_qemu_cache/aarch64-binfmt-P"
    cp "$work/qemu-aarch64.conf" "$work/version" "$arm64_qemu_cache/"
    touch "$arm64_qemu_cache/.glyphwise-complete"
    rm -rf "$work"
}

start_arm64_emulation() {
    command -v arch-test >/dev/null || scripts/install-packages.sh arch-test
    mountpoint -q "$arm64_binfmt" || mount -t binfmt_misc binfmt_misc "$arm64_binfmt"
    # One run at a time decides about the registration (lock 5); every run
    # holds the other lock shared while it runs (lock 6).
    exec 5>"$arm64_ours.setup-lock" 6>"$arm64_ours.lock"
    flock 5
    if [ ! -e "$arm64_ours" ] && arch-test arm64 >/dev/null 2>&1; then
        echo "This machine runs arm64 programs already ($(uname -m)$(
            [ -e "$arm64_binfmt/qemu-aarch64" ] && echo ", through binfmt_misc's qemu-aarch64"))"
    elif [ ! -e "$arm64_binfmt/qemu-aarch64" ]; then
        fetch_arm64_qemu
        local line
        # :name:type:offset:magic:mask:interpreter:flags, the interpreter ours.
        line=$(awk -F: -v OFS=: -v interpreter="$arm64_qemu_cache/aarch64-binfmt-P" \
            '/^:qemu-aarch64:/ { $7 = interpreter; print; exit }' "$arm64_qemu_cache/qemu-aarch64.conf")
        [[ ${line##*:} == *F* ]] || line=${line}F
        touch "$arm64_ours"
        echo "$line" >"$arm64_binfmt/register"
        echo "Registered qemu-aarch64 $(cat "$arm64_qemu_cache/version") with binfmt_misc"
    fi
    flock --shared 6
    flock --unlock 5
    arch-test arm64 >/dev/null || {
        echo "arm64 programs do not run here, even through $arm64_binfmt/qemu-aarch64" >&2
        return 1
    }
}

stop_arm64_emulation() {
    flock 5
    # The last run to end gets the shared lock whole.
    if flock --nonblock 6 && [ -e "$arm64_ours" ]; then
        [ ! -e "$arm64_binfmt/qemu-aarch64" ] || echo -1 >"$arm64_binfmt/qemu-aarch64"
        rm -f "$arm64_ours"
        echo "Removed qemu-aarch64 from binfmt_misc again"
    fi
    exec 6>&- 5>&-
}
