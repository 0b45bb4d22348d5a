#!/usr/bin/env bash
# The world-rank server's load benchmark: seeds 1,000,000 installations, measures the
# start-up with them, then puts a fixed loopback load of random reports on each backend with wrk
# (64 connections, 4 threads, DURATION seconds, ROUNDS times one after the other on the same
# server) and prints every round's figures and then all of them side by side. Each round of old
# clients' plain reports is followed by one of verified writes: INSTALLATIONS new installations
# register their keys, then as many keep-alive connections send proven reports for DURATION
# seconds (bench/RankProvenLoad.cpp).
#
#   bench/rank_server.sh [BUILD_DIR]     (default build/rank; builds the two programs first)
#   RANK_CLIENTS=1000000 RANK_DURATION=20 RANK_CONNECTIONS=64 RANK_ROUNDS=5 bench/rank_server.sh
#   RANK_BACKENDS=sqlite bench/rank_server.sh     (one backend only: sqlite or redis)
#   RANK_PROVEN_INSTALLATIONS=20000 bench/rank_server.sh
#
# Everything runs on 127.0.0.1 in a temporary folder: its own rummy-rank-server processes and
# its own redis-server (append-only file on, fsync every second: the README's setup), each on a
# free port, all stopped at the end (also on Ctrl-C or an error). wrk stops by itself after the
# duration, and the whole script is bounded by timeouts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/rank}
clients=${RANK_CLIENTS:-1000000}
duration=${RANK_DURATION:-20}
connections=${RANK_CONNECTIONS:-64}
proven_installations=${RANK_PROVEN_INSTALLATIONS:-20000}
threads=${RANK_WRK_THREADS:-4}
rounds=${RANK_ROUNDS:-5}
backends=${RANK_BACKENDS:-sqlite redis}

for tool in wrk redis-server redis-cli curl; do
  command -v "$tool" >/dev/null || { echo "rank-bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake --build "$build" --target rummy-rank-server rummy-rank-seed rank_proven_load >/dev/null
server=$build/server/rummy-rank-server
seed=$build/server/rummy-rank-seed
proven_load=$build/bench/rank_proven_load

. bench/rank_scratch.sh rank-bench

# start_server NAME ARGS...: starts rummy-rank-server on a free port, waits until it answers
# (10 s at most), sets $port and prints the start-up time as measured from outside.
start_server() {
  local name=$1; shift
  port=$(free_port)
  local started=$(date +%s.%N)
  # wrk sends from one address: its request bound is set out of reach (but still counted). The
  # load is old clients' plain reports (what the earlier figures measured).
  # The verified writes report for each installation faster than one player would.
  "$server" --port "$port" --listen 127.0.0.1 --requests-per-second 100000000 --reports-per-minute 0 \
    --accept-plain-reports "$@" \
    2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 1000); do
    if curl -s -o /dev/null "http://127.0.0.1:$port/rummy/score?v=2&clid=1&p=0" 2>/dev/null; then
      printf '%s: answering after %.2f s: %s\n' "$name" "$(echo "$(date +%s.%N) - $started" | bc)" "$(head -1 "$work/$name.log")"
      return
    fi
    sleep 0.01
  done
  echo "rank-bench: $name did not start" >&2; cat "$work/$name.log" >&2; exit 1
}

# load NAME: the rounds of load on the server at $port, each one's figures printed as it ends.
load() {
  local name=$1
  for round in $(seq "$rounds"); do
    echo "== $name, round $round of $rounds: wrk -t $threads -c $connections -d ${duration}s --latency (random reports of $clients installations)"
    RANK_CLIENTS=$clients timeout $((duration + 30)) \
      wrk -t "$threads" -c "$connections" -d "${duration}s" --timeout 5s --latency -s bench/rank_server.lua \
        "http://127.0.0.1:$port" | tee "$work/$name.$round.wrk" | grep -E 'Latency|50%|99%|Requests/sec|rank-bench|Non-2xx|Socket'
    echo "== $name, round $round of $rounds: verified writes, $proven_installations new installations, $connections connections, ${duration}s"
    timeout $((duration + 60)) "$proven_load" "$port" $((clients + round * proven_installations)) "$proven_installations" \
      "$connections" "$duration" | tee "$work/$name.$round.proven"
  done
}

for name in $backends; do
  case $name in
    sqlite)
      echo "== seeding $clients installations"
      timeout 120 "$seed" --count "$clients" --db "$work/rank.sqlite3"
      start_server sqlite --db "$work/rank.sqlite3"
      load sqlite
      kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
      ;;
    redis)
      redis_port=$(free_port)
      mkdir "$work/redis"
      redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work/redis" --appendonly yes --appendfsync everysec \
        --save '' --daemonize no --logfile "$work/redis.log" &
      pids+=($!)
      for _ in $(seq 500); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.01; done
      echo "== seeding $clients installations"
      timeout 120 "$seed" --count "$clients" --redis "127.0.0.1:$redis_port"
      start_server redis --redis "127.0.0.1:$redis_port"
      load redis
      ;;
    *) echo "rank-bench: unknown backend $name (sqlite or redis)" >&2; exit 2 ;;
  esac
done

echo "== summary ($(nproc) processors, $clients installations, $connections connections, ${duration} s a round)"
for name in $backends; do
  for round in $(seq "$rounds"); do
    for kind in wrk proven; do
      printf '%-7s %-9s %-6s %s\n' "$name" "round $round" "${kind/wrk/plain}" \
        "$(grep rank-bench "$work/$name.$round.$kind" | sed 's/rank-bench: //') $(grep Requests/sec "$work/$name.$round.$kind" | tr -s ' ')"
    done
  done
done
