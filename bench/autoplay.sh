#!/usr/bin/env bash
# The soak benchmark of the whole product: `rummy --headless --unpaced --autoplay` for many
# seeds, JOBS runs side by side, each run GAMES games from the main menu to the winner dialog.
# Prints one line per seed as it finishes, then the time and the processor time per game and the
# peak memory; exits 1 when a run failed (its report is printed). Headless autoplay draws with
# one rasterizer thread, so that runs side by side do not fight for the processors;
# LP_NUM_THREADS=N set by hand gives it N.
#
# usage: bench/autoplay.sh [SEEDS [GAMES [JOBS [FIRST_SEED]]]]   (defaults 100, 2, 2, 1)
# The program is built in build/release; RUMMY=path runs another one instead.
#
# RECORD=DIR records the games and replays them: the table of seed S has 2 + S mod 3 players and
# classic opponents for an even S / 3, strong ones for an odd (six seeds in a row give every
# kind of table), each run writes its records to DIR/seed-S, and `rummy-sim --replay` of that
# folder must print the run's own summary line (replay instead of autoplay); a run whose
# records do not replay to it counts as failed (exit 3: a record refused, 4: another summary).
# RUMMY_SIM=path names the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-100} games=${2:-2} jobs=${3:-2} first=${4:-1}
if [ -z "${RUMMY:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/release --target rummy >/dev/null
  RUMMY=build/release/app/rummy
fi
record=${RECORD:-}
if [ -n "$record" ]; then
  mkdir -p "$record"
  record=$(cd "$record" && pwd)
  if [ -z "${RUMMY_SIM:-}" ]; then
    cmake --build build/release --target rummy-sim >/dev/null
    RUMMY_SIM=build/release/app/sim/rummy-sim
  fi
fi
export RUMMY RUMMY_SIM record games SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

# One run: its exit code, wall seconds, peak resident memory (KiB) and processor seconds in
# $work/SEED.result, measured by /usr/bin/time, else by getrusage through Python.
run() {
  local seed=$1 measure
  if [ -x /usr/bin/time ]; then
    measure=(/usr/bin/time -f "%e %M %U %S" -o "$work/$seed.time")
  else
    measure=(python3 -c 'import resource, subprocess, sys, time
start = time.monotonic(); code = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as f:
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(round(time.monotonic() - start, 2), usage.ru_maxrss, usage.ru_utime, usage.ru_stime, file=f)
sys.exit(code)' "$work/$seed.time")
  fi
  local code=0 table=()
  if [ -n "$record" ]; then
    local opponents=classic
    [ $((seed / 3 % 2)) -eq 1 ] && opponents=strong
    table=(--players $((2 + seed % 3)) --opponents "$opponents" --record "$record/seed-$seed")
  fi
  "${measure[@]}" "$RUMMY" --headless --unpaced --autoplay --games "$games" --seed "$seed" "${table[@]}" \
    >"$work/$seed.out" 2>"$work/$seed.err" || code=$?
  if [ -n "$record" ] && [ "$code" -eq 0 ]; then
    local replayed
    replayed=$("$RUMMY_SIM" --replay "$record/seed-$seed" 2>>"$work/$seed.err") || code=3
    if [ "$code" -eq 0 ] && [ "${replayed#replay: }" != "$(tail -n 1 "$work/$seed.out" | sed 's/^autoplay: //')" ]; then
      echo "the replay gives: $replayed" >>"$work/$seed.err"
      code=4
    fi
  fi
  # A run that was killed leaves no measurement.
  local seconds=0 kib=0 user=0 system=0
  [ -s "$work/$seed.time" ] && read -r seconds kib user system < <(tail -n 1 "$work/$seed.time")
  local cpu
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
  echo "$code $seconds $kib $cpu" >"$work/$seed.result"
  printf 'seed %-6s exit %s  %7.1f s  %6.1f s/game  %6.1f processor s/game  %5d MiB  %s\n' "$seed" "$code" \
    "$seconds" "$(awk -v s="$seconds" -v g="$games" 'BEGIN { print s / g }')" \
    "$(awk -v c="$cpu" -v g="$games" 'BEGIN { print c / g }')" "$((kib / 1024))" "$(tail -n 1 "$work/$seed.out")"
}
export -f run

start=$(date +%s)
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c 'run {}'
elapsed=$(($(date +%s) - start))

failed=0 total=0 peak=0 processor=0
for result in "$work"/*.result; do
  read -r code seconds kib cpu <"$result"
  seed=$(basename "$result" .result)
  total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { print t + s }')
  processor=$(awk -v t="$processor" -v c="$cpu" 'BEGIN { print t + c }')
  [ "$kib" -gt "$peak" ] && peak=$kib
  if [ "$code" -ne 0 ]; then
    failed=$((failed + 1))
    echo "--- seed $seed failed with exit code $code:"
    head -n 40 "$work/$seed.err"
  fi
done
played=$((seeds * games))
printf '\n%d runs of %d games (%d games), %d failed, %d s on the clock with %d side by side\n' \
  "$seeds" "$games" "$played" "$failed" "$elapsed" "$jobs"
printf 'time per game: %.1f s (%d runs side by side), processor time per game: %.1f s; peak memory of a run: %d MiB\n' \
  "$(awk -v t="$total" -v p="$played" 'BEGIN { print t / p }')" "$jobs" \
  "$(awk -v t="$processor" -v p="$played" 'BEGIN { print t / p }')" "$((peak / 1024))"
[ "$failed" -eq 0 ]
