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
# Five floors of a seeded autopilot run under the sanitizers, which stop the run at their first
# report; then the canary build, whose deliberate fault must fail its run the same way.
soak=$(mktemp -d)
build/sanitize/app/undercroft --headless --autopilot 6 --seed 29 --data-dir "$soak/data" > "$soak/run.txt" 2>&1 ||
  { tail -n 40 "$soak/run.txt"; echo "test.sh: the sanitized autopilot run failed"; exit 1; }
grep -q "the run is over: FLOOR 6 is reached" "$soak/run.txt" ||
  { tail -n 20 "$soak/run.txt"; echo "test.sh: the sanitized autopilot run ended before FLOOR 6"; exit 1; }
if build/sanitize/app/undercroft-canary --headless --autopilot --frames 240 --seed 8 --data-dir "$soak/canary" > "$soak/canary.txt" 2>&1 ||
   ! grep -q "heap-buffer-overflow" "$soak/canary.txt"; then
  tail -n 20 "$soak/canary.txt"; echo "test.sh: the sanitizer canary's fault did not fail its run"; exit 1
fi
rm -rf "$soak"
stage "sanitized autopilot run and canary"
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
