#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and undefined-behaviour sanitizers
# and runs the tests, runs every test again in a Release build, then builds the fuzz targets with
# clang and runs each a fixed number of times. Prints how long each stage took, and the whole.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
stage_started=$SECONDS
stage() {
  local now=$SECONDS
  printf 'test.sh: %-32s %4d s\n' "$1" $((now - stage_started))
  stage_started=$now
}

./scripts/setup.sh --tests
stage "packages"
jobs=$(nproc 2>/dev/null || echo 2)
# The long autopilot plays are left out here: under the sanitizers they take many minutes each and
# find nothing the shorter runs do not; the Release pass below plays them.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DUC_SANITIZE=ON -DUC_BUILD_BENCH=ON -DUC_LONG_PLAY_TESTS=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
stage "sanitized build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/sanitize && ctest --output-on-failure -j "$jobs")
stage "sanitized tests"
# The game as shipped takes its objects' memory from free lists that sanitized builds leave out, so
# the tests run once more the way players run the game, the long plays too.
cmake -S . -B build/release-tests -DCMAKE_BUILD_TYPE=Release -DUC_BUILD_TESTS=ON -DUC_BUILD_BENCH=OFF -DUC_LONG_PLAY_TESTS=ON >/dev/null
cmake --build build/release-tests -j "$jobs"
stage "Release build"
(cd build/release-tests && ctest --output-on-failure -j "$jobs")
stage "Release tests"
./scripts/fuzz.sh
stage "fuzz build and runs"
printf 'test.sh: %-32s %4d s\n' "all" $((SECONDS - started))
