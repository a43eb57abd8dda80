#!/usr/bin/env bash
# Sets up the machine, builds the desktop client and starts a practice game of pool: in a window
# when a display is present; without one the practice bot plays a whole game headless and the
# final table is written to a PNG. Arguments go to the client (`--game 9ball`, `--seed N`, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target tabrix
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/dev/apps/desktop/tabrix "$@"
fi
shot="$PWD/build/dev/practice-final-table.png"
echo "run.sh: no display; the practice bot plays a game headless and the final table goes to a PNG"
./build/dev/apps/desktop/tabrix --bot --screenshot "$shot" --after end "$@"
echo "run.sh: the final table is in $shot"
