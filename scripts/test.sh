#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and undefined-behaviour sanitizers
# and runs every test, runs them again in a Release build, then builds the fuzz targets with clang
# and runs each a fixed number of times.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DUC_SANITIZE=ON -DUC_BUILD_BENCH=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Memory that libraries keep for the program's whole life (fontconfig's configuration) is no leak.
export LSAN_OPTIONS="suppressions=$PWD/tests/data/leak_suppressions.txt"
(cd build/sanitize && ctest --output-on-failure -j "$jobs")
# The game as shipped takes its objects' memory from free lists that sanitized builds leave out, so
# the tests run once more the way players run the game.
cmake -S . -B build/release-tests -DCMAKE_BUILD_TYPE=Release -DUC_BUILD_TESTS=ON -DUC_BUILD_BENCH=OFF >/dev/null
cmake --build build/release-tests -j "$jobs"
(cd build/release-tests && ctest --output-on-failure -j "$jobs")
./scripts/fuzz.sh
