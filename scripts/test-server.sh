#!/usr/bin/env bash
# The class server against a real PostgreSQL that the test starts itself (part of
# scripts/test): `numora --setup-class-server` lays out its schema and a class, and each role
# may do only what it should. NUMORA_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/e2e/build.sh
scripts/deps.sh
build=${NUMORA_BUILD:-build}
build_if_missing "$build" numora "$build/app/numora"
build_if_missing "$build" test_postgresport "$build/tests/server/test_postgresport"
tests/server/test-class-server.sh "$build/app/numora" "$build/tests/server/test_postgresport"
