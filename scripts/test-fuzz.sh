#!/usr/bin/env bash
# A short fuzzing pass of every reader of outside input (part of scripts/test); scripts/fuzz
# alone runs the long session.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz --scratch --runs "${NUMORA_FUZZ_RUNS:-3000}"
