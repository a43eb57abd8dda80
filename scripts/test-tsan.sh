#!/usr/bin/env bash
# Builds the thread-sanitizer preset and runs the suites whose code has threads in it (network,
# backend, multiplayer) under it. Extra arguments go to ctest, for example --repeat until-fail:3.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TABRIX_JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# Every suite defined in those test folders, so that a new one is covered without an edit here.
suites=$(grep -rhoE '^(TEST|TEST_F|TEST_P)\( *[A-Za-z0-9_]+' tests/platform/net tests/game/backend tests/game/multiplayer |
  sed -E 's/.*\( *//' | sort -u | paste -sd'|')
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
ctest --preset tsan -j "$jobs" -R "^(${suites})\\." "$@"
