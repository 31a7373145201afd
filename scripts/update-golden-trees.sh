#!/usr/bin/env bash
# Rewrites the golden tree dumps (configurator/families/*/tests/golden): builds
# the inspector tests into ./build (or the build folder given as argument) and
# runs the golden-tree tests with QUELLOR_UPDATE_GOLDEN=1. Review the diff
# before committing it. With QUELLOR_BUILD_LOCK set, the build waits for that
# lock file (flock), for machines that share one build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lock=()
if [ -n "${QUELLOR_BUILD_LOCK:-}" ]; then lock=(flock "$QUELLOR_BUILD_LOCK"); fi
"${lock[@]}" cmake --build "$build" --target quellor_inspector_tests
QUELLOR_UPDATE_GOLDEN=1 "$build/configurator/inspector/tests/quellor_inspector_tests" \
  --gtest_filter='*GoldenTree.*:GoldenFolder.*'
git status --short -- 'configurator/families/*/tests/golden' 2>/dev/null || true
