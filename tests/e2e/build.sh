# shellcheck shell=bash
# Builds what a script needs when it is not there yet, quietly, in the given build folder.
#   build_if_missing BUILD_DIR TARGET FILE: builds TARGET when FILE is not executable
build_if_missing() {
    local dir=$1 target=$2 file=$3
    [ -x "$file" ] && return 0
    echo "building $target in $dir" >&2
    cmake -S . -B "$dir" >/dev/null && cmake --build "$dir" --target "$target" -j2 >/dev/null
}
