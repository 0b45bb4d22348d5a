#!/usr/bin/env bash
# The game's processor use while nothing moves: the main menu, and the table while the local
# player thinks. Each case starts the game paced and headless, lets it settle, then reads the
# process's processor time over a window and prints it as a share of one core.
#   bench/idle_cpu.sh [GAME] [SETTLE_SECONDS] [WINDOW_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/rummy}
settle=${2:-12}
window=${3:-10}
ticks=$(getconf CLK_TCK)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# cpu_ticks PID: user plus system time of the process and its threads, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# A run counted in frames never sleeps between them, so the game runs uncounted and is ended
# (as a closed window ends it) once the window is over.
measure() {
  local name=$1; shift
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" HOME="$home" \
    "$game" --headless "$@" >"$home/$name.log" 2>&1 &
  local pid=$!
  sleep "$settle"
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$window"
  after=$(cpu_ticks "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v n="$name" -v d=$((after - before)) -v t="$ticks" -v w="$window" \
    'BEGIN { printf "%-10s %5.1f %% of one core over %d s\n", n, 100 * d / t / w, w }'
  grep -h "Frames:" "$home/$name.log" | sed "s/^/           /" || true
}

measure menu --scene MainMenu
measure table --new-game
