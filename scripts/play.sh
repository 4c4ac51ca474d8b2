#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Any flags are passed to the game
# (see ./scripts/play.sh --help). Without a display the game runs a short headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DUC_BUILD_TESTS=OFF -DUC_BUILD_BENCH=OFF >/dev/null
# Everything a Release build makes, so `cmake --install build/release` has the whole package.
cmake --build build/release -j "$jobs"
exec ./build/release/app/undercroft "$@"
