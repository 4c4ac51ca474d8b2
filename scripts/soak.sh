#!/usr/bin/env bash
# Whole autopilot runs back to back for N minutes, each with a new seed: a soak test of the game.
#
#   scripts/soak.sh --minutes 30 [--runs N] [--game build/release/app/undercroft] [--first-seed 1]
#
# Each run's resident memory is sampled at every floor it begins; the summary gives the floors
# played, the runs ended by kind (death, ending, stuck, failed) and, over all runs, the largest
# ratio of the memory at a run's end to its memory after its first floor (goal: at most 1.1).
# A stuck run (a minute of play without headway) or a failed one is listed with its seed and its
# last autopilot line, which names the frame: `undercroft --headless --autopilot --seed S` replays
# it, and the run's demo is kept in the soak's data folder. Exit status 1 when any run was stuck
# or failed, else 0.
set -u

minutes=""
max_runs=""
game="build/release/app/undercroft"
seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="${2:-}"; shift 2 ;;
    --minutes=*) minutes="${1#*=}"; shift ;;
    --runs) max_runs="${2:-}"; shift 2 ;;
    --runs=*) max_runs="${1#*=}"; shift ;;
    --game) game="${2:-}"; shift 2 ;;
    --game=*) game="${1#*=}"; shift ;;
    --first-seed) seed="${2:-}"; shift 2 ;;
    --first-seed=*) seed="${1#*=}"; shift ;;
    *) echo "soak.sh: unknown argument \"$1\" (usage: soak.sh --minutes N [--runs N] [--game PROGRAM] [--first-seed S])" >&2; exit 64 ;;
  esac
done
case "$minutes" in
  ''|*[!0-9]*) echo "soak.sh: --minutes expects a whole number of minutes" >&2; exit 64 ;;
esac
case "$max_runs" in
  *[!0-9]*) echo "soak.sh: --runs expects a whole number" >&2; exit 64 ;;
esac
case "$seed" in
  ''|*[!0-9]*) echo "soak.sh: --first-seed expects a whole number" >&2; exit 64 ;;
esac
if [ ! -x "$game" ]; then
  echo "soak.sh: no game program at $game (build it, or name it with --game)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/undercroft-soak.XXXXXX")
deadline=$(( $(date +%s) + minutes * 60 ))
runs=0 floors=0 deaths=0 endings=0 stuck=0 failed=0
worst_ratio="0"
problems=""

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

while [ "$(date +%s)" -lt "$deadline" ] && { [ -z "$max_runs" ] || [ "$runs" -lt "$max_runs" ]; }; do
  runs=$((runs + 1))
  log="$work/run-$seed.log"
  # Each run its own data folder: every run starts from a new game, as a fresh player's would.
  DISPLAY= WAYLAND_DISPLAY= "$game" --headless --autopilot --seed "$seed" --data-dir "$work/data-$seed" >"$log" 2>&1 &
  pid=$!
  seen=0 first_rss="" last_rss=""
  while kill -0 "$pid" 2>/dev/null; do
    now=$(grep -c ': FLOOR [0-9]* begins' "$log" 2>/dev/null)
    if [ "${now:-0}" -gt "$seen" ]; then
      rss=$(rss_kib "$pid")
      if [ -n "$rss" ]; then
        # The first sample is taken once the second floor begins: the first floor is then behind it.
        [ "$now" -ge 2 ] && [ -z "$first_rss" ] && first_rss=$rss
        last_rss=$rss
      fi
      seen=$now
    fi
    rss=$(rss_kib "$pid"); [ -n "$rss" ] && [ -n "$first_rss" ] && last_rss=$rss
    sleep 0.05
  done
  wait "$pid"; status=$?
  floors=$((floors + $(grep -c ': FLOOR [0-9]* begins' "$log")))
  if [ -n "$first_rss" ] && [ -n "$last_rss" ]; then
    ratio=$(awk -v a="$last_rss" -v b="$first_rss" 'BEGIN {printf "%.3f", a / b}')
    worst_ratio=$(awk -v a="$ratio" -v b="$worst_ratio" 'BEGIN {print (a > b) ? a : b}')
  fi
  last_line=$(grep '^autopilot: ' "$log" | tail -n 1)
  if [ "$status" -eq 3 ]; then
    stuck=$((stuck + 1))
    problems="$problems  stuck: seed $seed: $last_line"$'\n'
  elif [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    problems="$problems  failed (exit status $status): seed $seed: $(tail -n 1 "$log")"$'\n'
    # A run that fails before its first floor says the game cannot start (no content, a bad flag):
    # every later run would fail the same way at once, so the soak stops here.
    if [ "$(grep -c ': FLOOR [0-9]* begins' "$log")" -eq 0 ]; then
      echo "soak.sh: the game failed before its first floor (exit status $status): $(tail -n 1 "$log")" >&2
      break
    fi
  elif grep -q '^run summary: YOU DIED' "$log"; then
    deaths=$((deaths + 1))
  elif grep -q '^run summary: RUN COMPLETE' "$log"; then
    endings=$((endings + 1))
  else
    failed=$((failed + 1))
    problems="$problems  ended without a death or the ending: seed $seed: $last_line"$'\n'
  fi
  [ "$status" -eq 0 ] && rm -rf "$work/data-$seed" "$log"
  seed=$((seed + 1))
done

echo "soak: $runs run(s) in $minutes minute(s), $floors floor(s) played"
echo "soak: runs ended by death $deaths, by the ending $endings, stuck $stuck, failed $failed"
echo "soak: resident memory at a run's end against after its first floor: at most ${worst_ratio}x (goal: 1.1x)"
if [ -n "$problems" ]; then
  printf 'soak: runs to replay (logs and demos in %s):\n%s' "$work" "$problems"
  exit 1
fi
rm -rf "$work"
exit 0
