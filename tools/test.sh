#!/usr/bin/env bash
# Builds everything and runs every test. Usage: tools/test.sh [--sanitize]
#   --sanitize   build in build-asan with address + undefined-behaviour sanitizers, then run every
#                fuzz target for 20 seconds (tools/fuzz/run-all.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then export HAT_SETUP_FUZZ=1; fi
"$(pwd)/tools/setup.sh"

build_dir=build
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args+=(-DHAT_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp"
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs"
# Offscreen GL and silent audio: the suite runs on machines without a display or sound card.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300
if [ "$build_dir" = build-asan ]; then
  # A short run of every fuzz target: each data format the game reads, under the sanitizer.
  tools/fuzz/run-all.sh 20
fi
