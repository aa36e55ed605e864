#!/usr/bin/env bash
# Drives the real program on a private X server as a person would (part of scripts/test).
# Each scenario tests/e2e/[0-9]*.sh gets a fresh folder with a copy of the executable and its
# lang/ folder, a time limit and its own clean-up. NUMORA_BIN names another executable.
#   scripts/test-e2e.sh [scenario name part...]
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh || exit 1

bin=${NUMORA_BIN:-build/app/numora}
if [ -z "${NUMORA_BIN:-}" ] && [ ! -x "$bin" ]; then
    cmake -S . -B build >/dev/null && cmake --build build --target numora -j2 >/dev/null || exit 1
fi
bin=$(realpath "$bin")
if [ ! -x "$bin" ] || [ ! -d "$(dirname "$bin")/lang" ]; then
    echo "no executable with a lang/ folder beside it at $bin" >&2
    exit 1
fi
per_scenario=${NUMORA_E2E_TIMEOUT:-40}

xvfb_pid=""
scratch=$(mktemp -d)
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The first display from :90 up that no other server holds. Another script may take the same
# number at the same moment, so the lock file must name our server before it counts.
display=""
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null &&
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
        display=":$n"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
if [ -z "$display" ]; then
    echo "no free X display found" >&2
    exit 1
fi
export DISPLAY=$display
# The scenarios need real windows, fixed number texts and no settings of the calling user.
unset QT_QPA_PLATFORM XDG_CONFIG_HOME
export LC_ALL=C.UTF-8 HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xdotool mousemove 1279 799 >/dev/null 2>&1 || true

passed=0
failed=0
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
    start=$(date +%s%N)
    rc=0
    (cd "$work" && E2E_WORK=$work E2E_APP=$work/app/numora \
        timeout -k 5 "$per_scenario" bash "$root/$scenario") >"$work/out.log" 2>&1 || rc=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    took="$((ms / 1000)).$((ms % 1000 / 100))"
    if [ "$rc" -eq 0 ]; then
        passed=$((passed + 1))
        echo "PASS $name (${took}s)"
    else
        failed=$((failed + 1))
        [ "$rc" -eq 124 ] && echo "timed out after ${per_scenario}s" >>"$work/out.log"
        echo "FAIL $name (${took}s): $(grep -m1 '^FAIL:' "$work/out.log" || tail -n 1 "$work/out.log")"
        sed 's/^/    /' "$work/out.log" "$work/app.log" 2>/dev/null | tail -n 20
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
