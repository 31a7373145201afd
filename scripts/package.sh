#!/usr/bin/env bash
# Installs what the build needs, then builds the Debian package
# build/quellor_VERSION_ARCH.deb from the build in ./build (or the folder
# given as argument), configuring it first when it is not there yet.
# Install it with
#     sudo apt install ./build/quellor_*.deb
# With QUELLOR_BUILD_LOCK set, the build waits for that lock file (flock),
# for machines that share one build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lock=()
if [ -n "${QUELLOR_BUILD_LOCK:-}" ]; then lock=(flock "$QUELLOR_BUILD_LOCK"); fi
bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
"${lock[@]}" cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake)
ls -1 "$build"/quellor_*.deb
