#!/usr/bin/env bash
# Installs everything the project needs on a fresh Debian 12 machine. Safe to run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev nlohmann-json3-dev libboost-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libimgui-dev libstb-dev libegl-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-format xvfb xauth nodejs npm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  # nodejs and npm may already come from elsewhere (Node 20 on the machine): skip them if node runs.
  if command -v node >/dev/null 2>&1; then
    filtered=(); for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
    missing=("${filtered[@]}")
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
  fi
fi

if [ -f "$here/devserver/package.json" ]; then
  # better-sqlite3 compiles its native part with node-gyp, which would download Node's headers:
  # point it at the installed ones.
  if [ -z "${npm_config_nodedir:-}" ] && [ "$(command -v node)" = /usr/bin/node ] && [ -f /usr/include/node/node_version.h ]; then
    export npm_config_nodedir=/usr
  fi
  (cd "$here/devserver" && {
    [ -d node_modules ] && npm ls >/dev/null 2>&1 && node -e "require('better-sqlite3')" 2>/dev/null ||
      npm ci --no-audit --no-fund --loglevel=error
  })
fi
echo "setup: done"
