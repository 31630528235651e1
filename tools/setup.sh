#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need. Idempotent: installs
# only what is missing. Not root: prints the exact apt-get line to run and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libbullet-dev librecast-dev libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth
  libstb-dev fonts-dejavu-core libopenal-dev nlohmann-json3-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime python3
)
# The sanitizer run also fuzzes every data format (tools/fuzz/run-all.sh): clang and libFuzzer.
if [ "${HAT_SETUP_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
