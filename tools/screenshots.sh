#!/usr/bin/env bash
# Makes the README's pictures in docs/: the menu, a fight of several hatted fighters and the
# unlock screen after a won practice match. Each is the last frame of an offscreen run at a fixed
# seed and frame time, started at its level on a temporary save (the player's save is not
# touched), with a scripted thumb from tools/screenshots/. Needs no display.
#
#   tools/screenshots.sh [BUILD_DIR]    (default build/; the game is built there first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target hatarena >/dev/null
mkdir -p docs
export HAT_AUDIO_OUTPUT=silent

# name level frames width height [autopilot]
shoot() {
  local name=$1 level=$2 frames=$3 width=$4 height=$5 autopilot=${6:-}
  local args=(--content content --seed 1 --level "$level" --frames "$frames" --width "$width" --height "$height"
              --screenshot "docs/$name.png")
  [ -n "$autopilot" ] && args+=(--autopilot "tools/screenshots/$autopilot")
  "$build/app/hatarena" "${args[@]}" >/dev/null 2>"$build/screenshot-$name.log" || {
    echo "screenshots: docs/$name.png failed, see $build/screenshot-$name.log" >&2
    exit 1
  }
  local bytes
  bytes=$(stat -c %s "docs/$name.png")
  # The README's pictures stay small enough for the repository.
  if [ "$bytes" -gt 204800 ]; then
    echo "screenshots: docs/$name.png is $bytes bytes, over 200 KB" >&2
    exit 1
  fi
  echo "docs/$name.png ($width x $height, $((bytes / 1024)) KB)"
}

shoot menu 1 30 540 960
shoot fight 21 480 540 960 tap_to_start.json
shoot fight-landscape 21 480 960 540 tap_to_start.json
shoot unlock 1 1100 540 960 win_practice.json
