#!/usr/bin/env bash
# A short fuzzing pass of the INI and language-file readers (part of scripts/test).
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz "${NUMORA_FUZZ_RUNS:-3000}"
