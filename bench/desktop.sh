#!/usr/bin/env bash
# The desktop program's costs, each beside its floor: start to the first frame shown, peak
# memory of a paced 30 s run against the minimal SDL program with the same renderer, peak
# memory of 2,400 unpaced table frames against 60, frame times against the minimal program,
# and the processor use while idle (bench/idle_cpu.sh). Headless, on SDL's offscreen driver.
#   bench/desktop.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game=$PWD/$build/app/rummy
minimal=$PWD/$build/bench/minimal_sdl
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" HOME="$home"
export SDL_AUDIODRIVER=dummy

# peak_kb COMMAND...: the peak resident memory of the command, in kB.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

echo "== start to the first frame shown (5 starts from the root folder)"
for _ in 1 2 3 4 5; do
  (cd / && "$game" --headless --frames 2 2>&1 | sed -n 's/.*First frame shown \([0-9]*\) ms.*/\1/p')
done | sort -n | awk '{ a[NR] = $1 } END { printf "   min %d ms, median %d ms, max %d ms\n", a[1], a[3], a[5] }'

echo "== peak memory, paced 30 s"
game_kb=$(peak_kb "$game" --headless --frames 1800)
minimal_kb=$(peak_kb "$minimal" --headless --frames 1800)
table_kb=$(peak_kb "$game" --headless --new-game --frames 1800)
awk -v g="$game_kb" -v t="$table_kb" -v m="$minimal_kb" \
  'BEGIN { printf "   game menu %d kB, table %d kB, minimal SDL program %d kB, ratio (menu) %.2f\n", g, t, m, g / m }'

echo "== peak memory, unpaced table"
short_kb=$(peak_kb "$game" --headless --unpaced --scene Game --frames 60)
long_kb=$(peak_kb "$game" --headless --unpaced --scene Game --frames 2400)
awk -v s="$short_kb" -v l="$long_kb" 'BEGIN { printf "   60 frames %d kB, 2400 frames %d kB, growth %+.1f %%\n", s, l, 100 * (l - s) / s }'

echo "== frame times against the minimal SDL program (1,200 frames each, alternating)"
SDL_VIDEODRIVER=offscreen "$PWD/$build/bench/engine_bench" 2>/dev/null | grep -o '[a-z0-9_]*=[0-9.]*' | sed 's/^/   /'

echo "== idle"
bench/idle_cpu.sh "$game"
