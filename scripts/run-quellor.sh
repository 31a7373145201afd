#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Quellor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/configurator/shell/Quellor "$@"
