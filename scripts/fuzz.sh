#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs each of them on the input
# the game reads from outside: a scene, a template, an asset, a template checked as the validator
# checks a whole content folder, and the stored settings.
#
#   scripts/fuzz.sh                  a fixed number of runs per target, from the seeds (what CI runs)
#   scripts/fuzz.sh --seconds 600    ten minutes per target, growing build/fuzz/corpus/<target>
#   scripts/fuzz.sh --seconds 60 scene settings     only those targets
#
# The seeds are the game's own content and a settings file as the game writes it. Anything found
# is written to build/fuzz/findings/<target>/ and the script fails; rerun one with
# build/fuzz/fuzz/<target>_fuzzer <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3000
seconds=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    scene|template|asset|validate|settings) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [--runs N | --seconds N] [scene] [template] [asset] [validate] [settings]" >&2; exit 64 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(scene template asset validate settings)

./scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUC_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs" --target undercroft-validate "${targets[@]/%/_fuzzer}" >/dev/null

# Every type and field name content may write, from the types' own declarations, so mutations
# spell them right.
dict=build/fuzz/content.dict
{
  for token in objects template components children overrides type name tag layer active position rotation scale; do
    printf '"\\"%s\\""\n' "$token"
  done
  build/fuzz/app/undercroft-validate --types | sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\).*$/"\\"\1\\""/p' | sort -u
} > "$dict"

seeds_for() {
  case "$1" in
    scene) echo content/scenes ;;
    template|validate) echo content/templates ;;
    asset) find content -mindepth 1 -maxdepth 1 -type d ! -name scenes ! -name templates | sort | tr '\n' ' ' ;;
    settings) echo fuzz/corpus/settings ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${targets[@]}"; do
  findings="build/fuzz/findings/$target"
  mkdir -p "$findings"
  options=(-close_fd_mask=3 -artifact_prefix="$findings/" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10)
  [ "$target" = settings ] || options+=(-dict="$dict")
  if [ -n "$seconds" ]; then
    corpus="build/fuzz/corpus/$target"
    options+=(-max_total_time="$seconds")
  else
    # A fresh corpus and a fixed seed: the same runs every time, so CI's time stays bounded.
    corpus=$(mktemp -d)
    options+=(-runs="$runs" -seed=1)
  fi
  mkdir -p "$corpus"
  echo "fuzz: $target"
  # shellcheck disable=SC2046
  if ! "build/fuzz/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" $(seeds_for "$target") > "build/fuzz/$target.log" 2>&1; then
    failed=1
    grep -E "ERROR|SUMMARY|Test unit written" "build/fuzz/$target.log" >&2 || tail -20 "build/fuzz/$target.log" >&2
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$target.log" | sed "s/^/  /"
  [ -n "$seconds" ] || rm -rf "$corpus"
done
exit $failed
