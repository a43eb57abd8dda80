#!/usr/bin/env bash
# Sets up the machine, builds the developer preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
# The online matches run on the wall clock in fast time (two clients and the dev services each):
# they go after the rest, a few at a time, so a machine busy with the whole suite cannot starve them.
matches='^(OnlineMatch\.TwoClients|Faults/MatchRejoin\.|MatchRestart\.|OnlineReconnectWalk\.)'
ctest --preset dev -j "$jobs" -E "$matches" "$@"
ctest --preset dev -j 3 -R "$matches" "$@"
