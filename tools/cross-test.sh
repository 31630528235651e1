#!/usr/bin/env bash
# Builds the whole project for 64-bit ARM (the phones' processor) with Debian's cross toolchain
# and runs every test under user-mode emulation. Not part of the regular test command: it needs
# the arm64 builds of the dependencies (multiarch), which it installs when run as root.
#   tools/cross-test.sh            build in build-arm64, run the suite, report the binary's size
set -euo pipefail
cd "$(dirname "$0")/.."

triple=aarch64-linux-gnu
arm_packages=(libbullet-dev librecast-dev libsdl2-dev libgles-dev libegl-dev libopenal-dev libstb-dev
              libgtest-dev libgmock-dev libbenchmark-dev)
host_packages=(crossbuild-essential-arm64 qemu-user)

"$(pwd)/tools/setup.sh"  # the build machine's own tools (cmake, ninja, the architecture-free headers)

missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for p in "${arm_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p:arm64" 2>/dev/null | grep -q "install ok installed" || missing+=("$p:arm64")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing. Run as root:" >&2
    echo "  dpkg --add-architecture arm64 && apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=build-arm64
jobs=$(nproc)
start=$(date +%s)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake >/dev/null
cmake --build "$build_dir" -j "$jobs"
built=$(date +%s)

# The size a phone gets: the game without debug sections.
"$triple-strip" -o "$build_dir/hatarena.stripped" "$build_dir/app/hatarena"
size=$(stat -c %s "$build_dir/hatarena.stripped")
budget=$((10 * 1024 * 1024))
echo "hatarena for aarch64, stripped: $size bytes (budget $budget)"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# Software GL without a code generator: the default one's generated code does not survive the
# emulator (the GL tests crash); the plain one draws the same pictures, slower.
export GALLIUM_DRIVER="${GALLIUM_DRIVER:-softpipe}"
# That plain software GL, emulated, fills a 540 x 960 frame in about five seconds: the window
# tests draw quarter-size windows here (their mouse positions scale with the window).
export HAT_TEST_WINDOW_SCALE="${HAT_TEST_WINDOW_SCALE:-0.25}"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 900 || status=$?
end=$(date +%s)
echo "cross build $((built - start)) s, tests under emulation $((end - built)) s"
if [ "$size" -gt "$budget" ]; then
  echo "hatarena is over its size budget" >&2
  status=1
fi
exit $status
