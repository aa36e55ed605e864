#!/usr/bin/env bash
# Drives the real program on a private X server as a person would (part of scripts/test).
# Each scenario tests/e2e/[0-9]*.sh gets a fresh folder with a copy of the executable and its
# lang/ folder, a time limit and its own clean-up. NUMORA_BIN names another executable.
#   scripts/test-e2e.sh [scenario name part...]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
source tests/e2e/xvfb.sh
source tests/e2e/tally.sh
source tests/e2e/build.sh
scripts/deps.sh || exit 1

bin=${NUMORA_BIN:-build/app/numora}
[ -n "${NUMORA_BIN:-}" ] || build_if_missing build numora "$bin" || exit 1
bin=$(realpath "$bin")
if [ ! -x "$bin" ] || [ ! -d "$(dirname "$bin")/lang" ]; then
    echo "no executable with a lang/ folder beside it at $bin" >&2
    exit 1
fi
per_scenario=${NUMORA_E2E_TIMEOUT:-40}

scratch=$(mktemp -d)
cleanup() {
    stop_xvfb
    if [ -n "${E2E_KEEP:-}" ]; then
        echo "scenario folders kept in $scratch"
    else
        rm -rf "$scratch"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb "$scratch/xvfb.log" || exit 1
# The scenarios need real windows, fixed number texts and no settings of the calling user.
unset QT_QPA_PLATFORM XDG_CONFIG_HOME
export LC_ALL=C.UTF-8 HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

for scenario in tests/e2e/[0-9]*.sh; do
    name=$(basename "$scenario" .sh)
    if [ $# -gt 0 ]; then
        wanted=""
        for part in "$@"; do [[ $name == *"$part"* ]] && wanted=1; done
        [ -n "$wanted" ] || continue
    fi
    work="$scratch/$name"
    mkdir -p "$work/app"
    cp "$bin" "$work/app/numora"
    cp -r "$(dirname "$bin")/lang" "$work/app/lang"
    # A scenario that waits on purpose names its own limit in a line "# e2e-timeout: SECONDS".
    limit=$(sed -n 's/^# e2e-timeout: \([0-9]\+\)$/\1/p' "$scenario" | head -n 1)
    limit=${limit:-$per_scenario}
    start=$(date +%s%N)
    rc=0
    (cd "$work" && E2E_WORK=$work E2E_APP=$work/app/numora \
        timeout -k 5 "$limit" bash "$root/$scenario") >"$work/out.log" 2>&1 || rc=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    took="$((ms / 1000)).$((ms % 1000 / 100))"
    if [ "$rc" -eq 0 ]; then
        tally "$name (${took}s)" ""
    else
        [ "$rc" -eq 124 ] && echo "timed out after ${limit}s" >>"$work/out.log"
        tally "$name (${took}s)" "$(grep -m1 '^FAIL:' "$work/out.log" || tail -n 1 "$work/out.log")"
        sed 's/^/    /' "$work/out.log" "$work/app.log" 2>/dev/null | tail -n 20
    fi
done
tally_summary
