#!/usr/bin/env bash
# Sets up the machine, builds the desktop client and starts it. With no arguments the app opens at
# its splash screen with its own dev backend and room service (--dev-services), which stop when it
# exits; arguments go to the client instead (`--game 9ball`, `--bot`, `--practice`, ...), and the
# practice table's options open the practice table as before. Without a display the splash is
# written to a PNG, then the practice bot plays a whole game headless and the final table goes to
# a PNG as well.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target tabrix
tabrix=./build/dev/apps/desktop/tabrix
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  if [[ $# -eq 0 ]]; then exec "$tabrix" --dev-services; fi
  exec "$tabrix" "$@"
fi
splash="$PWD/build/dev/app-splash.png"
shot="$PWD/build/dev/practice-final-table.png"
echo "run.sh: no display; the app's splash goes to a PNG, then the practice bot plays a game headless"
"$tabrix" --dev-services --screenshot "$splash" --after 3
echo "run.sh: the splash is in $splash"
"$tabrix" --bot --screenshot "$shot" --after end "$@"
echo "run.sh: the final table is in $shot"
