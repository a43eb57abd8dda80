#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless on the pool table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target tabrix-sim
exec ./build/dev/apps/tabrix-sim run "$@"
