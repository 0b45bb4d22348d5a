#!/usr/bin/env bash
# What a flood of games without their installation's proof costs the other clients of the rank
# server: one address sends finished games' records with a wrong proof for random client numbers
# at RANK_FLOOD_RATE a second (default 100, what the server's per-address bound lets through;
# 0: as fast as wrk can), while genuine clients from other addresses send proven games and
# score reports (bench/rank_games.py). For
# each server given (this build's, and another to compare, e.g. an older build) and each
# backend: the genuine clients' answers alone, then under the flood, and the games the server
# replayed and refused (its stop line).
#
#   bench/rank_game_flood.sh [BUILD_DIR [OTHER_SERVER]]   (default build/release; builds first)
#   RANK_FLOOD_SECONDS=20 RANK_FLOOD_CONNECTIONS=16 RANK_FLOOD_RATE=100 RANK_GAMES=40 RANK_ADDRESSES=8 \
#     bench/rank_game_flood.sh
#   RANK_BACKENDS=sqlite bench/rank_game_flood.sh
#
# Everything runs on loopback in a temporary folder: its own servers and redis-server on free
# ports, all stopped at the end (also on Ctrl-C or an error).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
other=${2:-}
seconds=${RANK_FLOOD_SECONDS:-20}
connections=${RANK_FLOOD_CONNECTIONS:-16}
export RANK_FLOOD_CONNECTIONS=$connections RANK_FLOOD_RATE=${RANK_FLOOD_RATE:-100}
games=${RANK_GAMES:-40}
addresses=${RANK_ADDRESSES:-8}
backends=${RANK_BACKENDS:-sqlite redis}

for tool in wrk redis-server redis-cli curl python3; do
  command -v "$tool" >/dev/null || { echo "rank-flood: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake --build "$build" --target rummy-rank-server rummy-sim >/dev/null
servers=("$build/server/rummy-rank-server")
[ -n "$other" ] && servers+=("$other")

. bench/rank_scratch.sh rank-flood

# Finished games dealt on the device (the server replays them and answers them unranked).
"$build/app/sim/rummy-sim" --games 10 --seed 4100 --record "$work/records" >/dev/null
records=("$work"/records/*.jsonl)

redis_port=$(free_port)
if [[ " $backends " == *" redis "* ]]; then
  mkdir "$work/redis"
  redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work/redis" --appendonly yes --appendfsync everysec \
    --save '' --daemonize no --logfile "$work/redis.log" &
  pids+=($!)
  for _ in $(seq 500); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.01; done
fi

# The processor seconds a process has used (user and system).
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / tick }' "/proc/$1/stat"; }
# The processor seconds since a figure of cpu_seconds.
cpu_since() { echo "$(cpu_seconds "$1") - $2" | bc; }

summary=()
for s in "${!servers[@]}"; do
  for backend in $backends; do
    name="server$((s + 1))-$backend"
    port=$(free_port)
    case $backend in
      sqlite) store=(--db "$work/$name.sqlite3") ;;
      redis) store=(--redis "127.0.0.1:$redis_port" --redis-key "rank:$name") ;;
      *) echo "rank-flood: unknown backend $backend (sqlite or redis)" >&2; exit 2 ;;
    esac
    # The server's default bounds: the flood gets what one address may send.
    "${servers[$s]}" --port "$port" --listen 127.0.0.1 "${store[@]}" 2>"$work/$name.log" &
    pid=$!
    pids+=($pid)
    for _ in $(seq 1000); do curl -s -o /dev/null "http://127.0.0.1:$port/rummy/deals" && break; sleep 0.01; done
    echo "== $name (${servers[$s]}): $addresses genuine clients, $games games and reports each, alone"
    before=$(cpu_seconds "$pid")
    quiet="$(timeout 300 python3 bench/rank_games.py "$port" 10 "$addresses" "$games" "${records[@]}")
server processor time $(cpu_since "$pid" "$before") s"
    echo "$quiet"
    echo "== $name: the same under a flood of unproven games (wrk -t 4 -c $connections -d ${seconds}s, $RANK_FLOOD_RATE/s)"
    RANK_RECORD=${records[0]} timeout $((seconds + 30)) wrk -t 4 -c "$connections" -d "${seconds}s" --timeout 10s \
      -s bench/rank_game_flood.lua "http://127.0.0.1:$port" >"$work/$name.wrk" &
    flood=$!
    before=$(cpu_seconds "$pid")
    sleep 2
    flooded=$(timeout 300 python3 bench/rank_games.py "$port" 40 "$addresses" "$games" "${records[@]}")
    wait "$flood" || true
    flooded="$flooded
server processor time over the whole flood $(cpu_since "$pid" "$before") s"
    echo "$flooded"
    grep rank-flood "$work/$name.wrk"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    stop=$(grep -o 'games since the start.*' "$work/$name.log" || echo "games since the start: none")
    echo "$stop"
    summary+=("$name alone:  ${quiet//$'\n'/; }" "$name flood:  ${flooded//$'\n'/; }"
              "$name wrk:    $(grep rank-flood "$work/$name.wrk" | sed 's/rank-flood: //')" "$name server: $stop")
  done
done

echo "== summary ($(nproc) processors)"
printf '%s\n' "${summary[@]}"
