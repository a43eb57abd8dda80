#!/usr/bin/env bash
# Sets up the machine, builds the desktop client and starts it. With no arguments the app opens at
# its splash screen with its own dev backend, room service and a house player to play online
# against (--dev-services --house), which stop when it exits; arguments go to the client instead
# (`--game 9ball`, `--bot`, `--practice`, `--online`, ...), and the practice table's options open
# the practice table as before. Without a display the app walks its front door headless with
# scripts/walk.json (splash, login by number and code, game selection, dashboard, settings, back),
# one PNG per screen in build/dev/walk/, on a fresh account each time; then two clients, the bot on
# each side, play an online cash match against each other on one set of dev services
# (scripts/online_match.json, each client's PNGs in build/dev/online/A and B: matchmaking, the
# opponent's aim and shot, ball in hand after a foul when one comes, the final table, the result
# screen), and the run fails unless both end with one win and one loss; then the practice bot
# plays a whole game and the final table goes to a PNG.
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
mkdir -p "$online/A" "$online/B"
echo "run.sh: an online cash match between two clients, the bot playing each side, on one set of dev services (1-3 minutes)"
# One dev backend and room service for both clients, on a free loopback port, gone with this script.
node devserver/src/main.js --port 0 --quiet --debug-otp --db :memory: \
  >"$online/devserver.out" 2>"$online/devserver.log" &
services=$!
# Stops a process of this part that is still running (a client whose opponent failed would only
# wait out its steps): asked first, then made to.
stop_child() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 30); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
}
declare -A client
cleanup() {
  for pid in "${client[@]}" "$services"; do stop_child "$pid"; done
}
trap cleanup EXIT
port=""
for _ in $(seq 1 200); do
  line=$(grep -m1 '^listening on ' "$online/devserver.out" 2>/dev/null || true)
  if [[ -n $line ]]; then
    port=${line#listening on }
    break
  fi
  kill -0 "$services" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "run.sh: FAILED: the dev services did not start (see $online/devserver.log)" >&2
  exit 1
fi
for side in A B; do
  "$tabrix" --online --bot --base-url "http://127.0.0.1:$port/api/" --script scripts/online_match.json \
    --screenshot-dir "$online/$side" >"$online/$side/steps.log" 2>"$online/$side/client.log" &
  client[$side]=$!
done
failed=""
running="A B"
while [[ -n $running ]]; do
  sleep 1
  for side in $running; do
    kill -0 "${client[$side]}" 2>/dev/null && continue
    left=""
    for other in $running; do [[ $other == "$side" ]] || left+=" $other"; done
    running=${left# }
    if wait "${client[$side]}"; then code=0; else code=$?; fi
    [[ $code -eq 0 ]] && continue
    failed+=" $side"
    echo "run.sh: FAILED: client $side ended with code $code; its last lines:" >&2
    tail -n 5 "$online/$side/steps.log" "$online/$side/client.log" >&2 || true
    for other in $running; do stop_child "${client[$other]}"; done
  done
done
trap - EXIT
cleanup
if [[ -n $failed ]]; then
  echo "run.sh: FAILED: the online match did not end well for client(s)$failed (logs in $online/A and $online/B)" >&2
  exit 1
fi
results=$(cat "$online/A/client.log" "$online/B/client.log" | grep -oE '(won|lost) the online match' | sort | tr '\n' ',')
if [[ $results != "lost the online match,won the online match," ]]; then
  echo "run.sh: FAILED: the two clients do not show one win and one loss (${results:-no result})" >&2
  exit 1
fi
for side in A B; do
  echo "run.sh: client $side: $(grep -oE '(won|lost) the online match' "$online/$side/client.log")," \
    "shots: $(cd "$online/$side" && ls ./*.png | tr '\n' ' ')"
done
echo "run.sh: matchmaking, the opponent's aim and shot, ball in hand (when a foul gave one), the final table and the result screen of each client are in $online/A and $online/B"
"$tabrix" --bot --screenshot "$shot" --after end "$@"
echo "run.sh: the final table is in $shot"
