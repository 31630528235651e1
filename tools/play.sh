#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, else a headless autoplay.
# Extra arguments go to the game (see `hatarena --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/tools/setup.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target hatarena

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/hatarena --content content "$@"
else
  echo "No display: the game plays levels 0 to 3 by itself, headless (one line per match)."
  exec ./build/app/hatarena --content content --headless --autoplay --levels 0..3 "$@"
fi
