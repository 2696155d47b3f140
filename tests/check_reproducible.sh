#!/usr/bin/env bash
# Builds the Debian package twice from two copies of the source, in folders
# of different names, one after the other and under different umasks, and
# checks that the two packages are the same to the byte. CMAKE_ARGS go to
# both builds' configuring (a cross-build's toolchain file).
#   check_reproducible.sh SOURCE_DIR [CMAKE_ARG]...
# The copies take the files git tracks, and new ones it does not ignore, as
# they are in the work tree. Exits 77 (skipped) outside a git work tree.
# Needs: git, cmake with cpack, ninja, dpkg-dev.
set -euo pipefail
source=$(cd "$1" && pwd)
shift
cmake_args=("$@")
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $source is not a git work tree"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The package's time comes from the source here, not from whoever runs this.
unset SOURCE_DATE_EPOCH

# build_package FOLDER UMASK: copies the source into FOLDER and makes the
# package there, leaving it as FOLDER.deb.
build_package() {
    local folder=$1
    mkdir -p "$folder"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 cp --parents --no-dereference -t "$folder" 2>/dev/null || true)
    [ -f "$folder/CMakeLists.txt" ] || fail "could not copy the source into $folder"
    (
        umask "$2"
        cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF "${cmake_args[@]}" >"$folder.log" 2>&1 &&
            cmake --build "$folder/build" --target deb >>"$folder.log" 2>&1
    ) || {
        cat "$folder.log" >&2
        fail "building the package in $folder failed"
    }
    mv "$folder"/build/glyphwise_*.deb "$folder.deb"
}

build_package "$scratch/first" 022
# Files checked out later, with newer times, into a longer path.
sleep 1
build_package "$scratch/a/second/copy" 002

first=$scratch/first.deb
second=$scratch/a/second/copy.deb
sha256sum "$first" "$second" | sed "s|$scratch/||"
if ! cmp -s "$first" "$second"; then
    # Say where they part, for whoever has to mend it.
    for deb in "$first" "$second"; do
        mkdir "$deb.x"
        (cd "$deb.x" && ar x "$deb" && ar tv "$deb" && mkdir data &&
            tar -xf data.tar.* -C data && tar -tvf data.tar.*) >&2
    done
    diff -r "$first.x/data" "$second.x/data" >&2 || true
    fail "two builds of the same source give different packages"
fi
echo "two builds give the same package, $(basename "$first" .deb) $(sha256sum <"$first" | cut -c1-16)…"
