#!/usr/bin/env bash
# Installs every package the project needs on Debian 12, then configures and
# builds the release tree (build/), the sanitizer tree (build-asan/) and the
# thread sanitizer tree (build-tsan/, only the packet-dump download and connection tests).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libprotobuf-dev protobuf-compiler zlib1g-dev
  libboost-dev libboost-system-dev libboost-date-time-dev
  swig python3-dev python3-pytest
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  tcpdump
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

JOBS=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build build -j "$JOBS"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_BENCH=OFF -DPV_PYTHON=OFF
cmake --build build-asan -j "$JOBS"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_TSAN=ON -DPV_BENCH=OFF -DPV_PYTHON=OFF
cmake --build build-tsan -j "$JOBS"
