#!/usr/bin/env bash
# The unit and widget tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ (part of scripts/test), then the real program of that build through the
# real-window scenarios. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

# Debug: the sanitizers need no optimiser, and the build is the longest part of this stage.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNUMORA_SANITIZE=ON -DNUMORA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

# Address and leak reports go to files, so that none can hide behind an exit code that nobody
# reads; an undefined-behaviour report halts its process, which fails its test.
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

rc=0
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 || rc=$?
echo "== real-window scenarios with the sanitized program"
NUMORA_BIN=build-asan/app/numora NUMORA_E2E_TIMEOUT=60 E2E_RESPONSE_MS=300 \
    scripts/test-e2e.sh || rc=$?

if compgen -G "$reports/*" >/dev/null; then
    for f in "$reports"/*; do
        echo "== $f"
        cat "$f"
    done
    echo "sanitizer reports found" >&2
    rc=1
fi
exit "$rc"
