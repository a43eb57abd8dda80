#!/usr/bin/env bash
# Sets up the machine, builds the desktop client and starts it. With no arguments the app opens at
# its splash screen with its own dev backend, room service and a house player to play online
# against (--dev-services --house), which stop when it exits; arguments go to the client instead
# (`--game 9ball`, `--bot`, `--practice`, `--online`, ...), and the practice table's options open
# the practice table as before. Without a display the app walks its front door headless with
# scripts/walk.json (splash, login by number and code, game selection, dashboard, settings, back),
# one PNG per screen in build/dev/walk/, on a fresh account each time; then it plays an online cash
# match against the house player with the bot on its side (scripts/online_match.json, PNGs in
# build/dev/online/); then the practice bot plays a whole game and the final table goes to a PNG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${TABRIX_JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target tabrix tabrix-sim
tabrix=./build/dev/apps/desktop/tabrix
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  if [[ $# -eq 0 ]]; then exec "$tabrix" --dev-services --house; fi
  exec "$tabrix" "$@"
fi
walk="$PWD/build/dev/walk"
shot="$PWD/build/dev/practice-final-table.png"
echo "run.sh: no display; the app walks splash, login, game selection, dashboard and settings headless"
rm -rf "$walk"
mkdir -p "$walk/data"
# A first start every time: settings and accounts of this walk stay in its own folder. The script
# types the code 246810, so the walk's dev backend accepts that one.
DEV_OTP=246810 TABRIX_DATA_DIR="$walk/data" DEVSERVER_DB="$walk/data/devserver.sqlite" \
  "$tabrix" --dev-services --script scripts/walk.json --screenshot-dir "$walk"
echo "run.sh: one PNG per screen is in $walk"
online="$PWD/build/dev/online"
rm -rf "$online"
mkdir -p "$online"
echo "run.sh: an online cash match against the house player, the bot playing this side (1-3 minutes)"
"$tabrix" --online --bot --dev-services --script scripts/online_match.json --screenshot-dir "$online"
echo "run.sh: matchmaking, the table and the result screen are in $online"
"$tabrix" --bot --screenshot "$shot" --after end "$@"
echo "run.sh: the final table is in $shot"
