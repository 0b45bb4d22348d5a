#!/usr/bin/env bash
# The rank server's HTTP front under clients that want more than their share, on loopback:
#  1. 200 clients fetching a 10 MB page file (wrk, RANK_DURATION seconds) while 8 others send
#     reports: the server's peak memory (VmHWM), the files' throughput, the reports' latency.
#  2. One address (127.0.0.2) holding 1,024 keep-alive connections, a report on each every 8 s,
#     while 10 other addresses (127.0.0.3 on) send reports: their answers and latency; once with
#     the default bounds and once with the per-address bound lifted (only the crowding rule left).
#
#   bench/rank_server_front.sh [BUILD_DIR]     (default build/release)
#   RANK_SERVER_CPUS=0-7 RANK_CLIENT_CPUS=8-14 bench/rank_server_front.sh
#       (server and clients on processors of their own, as on two machines; default: any)
#
# Its own server on a free port in a temporary folder, stopped at the end; every client stops by
# itself after its time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
duration=${RANK_DURATION:-10}
on_server=() on_clients=()
[ -n "${RANK_SERVER_CPUS:-}" ] && on_server=(taskset -c "$RANK_SERVER_CPUS")
[ -n "${RANK_CLIENT_CPUS:-}" ] && on_clients=(taskset -c "$RANK_CLIENT_CPUS")
for tool in wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "front-bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake --build "$build" --target rummy-rank-server >/dev/null
server=$build/server/rummy-rank-server

work=$(mktemp -d -t rank-front.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

mkdir "$work/site"
head -c 10000000 /dev/urandom >"$work/site/large.0123abcd.data"
echo page >"$work/site/index.html"

# start ARGS...: a server with an empty ranking on a free port ($port, $pid), answering before this
# returns.
start() {
  port=$(free_port)
  rm -f "$work"/rank.sqlite3*
  # The reports here are the plain ones (no proof of ownership): their cost is that of the front.
  "${on_server[@]}" "$server" --port "$port" --listen 127.0.0.1 --db "$work/rank.sqlite3" --web "$work/site" \
    --accept-plain-reports "$@" 2>"$work/server.log" &
  pid=$!
  for _ in $(seq 500); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && return
    sleep 0.01
  done
  echo "front-bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=; }

reports() {
  RANK_CLIENTS=1000000 timeout $((duration + 30)) "${on_clients[@]}" wrk -t 2 -c 8 -d "${duration}s" --timeout 5s --latency \
    -s bench/rank_server.lua "http://127.0.0.1:$port" | grep -E 'rank-bench|Requests/sec'
}

# wrk's clients share one address: no per-address bounds here. Each run on a new server, so that
# the memory figure is the files' (and not that of the installations the reports add).
start --requests-per-second 0 --max-connections-per-address 0
echo "== 8 clients sending reports for ${duration} s, alone (for comparison)"
reports
echo "server memory: $(grep -E 'VmHWM' /proc/$pid/status | tr -s ' ') peak (the ranking's own)"
stop
start --requests-per-second 0 --max-connections-per-address 0
echo "== 200 clients fetching a 10 MB file for ${duration} s, 8 clients sending reports meanwhile"
echo "server memory before: $(grep -E 'VmRSS' /proc/$pid/status | tr -s ' ')"
timeout $((duration + 30)) "${on_clients[@]}" wrk -t 4 -c 200 -d "${duration}s" --timeout 10s "http://127.0.0.1:$port/large.0123abcd.data" \
  >"$work/files.wrk" &
files=$!
reports
wait "$files"
grep -E 'Requests/sec|Transfer/sec' "$work/files.wrk"
echo "server memory: $(grep -E 'VmHWM' /proc/$pid/status | tr -s ' ') peak, $(grep -E 'VmRSS' /proc/$pid/status | tr -s ' ') now"
stop

for bound in 64 0; do
  echo "== 127.0.0.2 holding 1024 connections (--max-connections-per-address $bound), 10 other addresses reporting"
  start --max-connections-per-address "$bound"
  timeout 60 "${on_clients[@]}" python3 bench/rank_clients.py hold "$port" 127.0.0.2 1024 20 &
  holder=$!
  sleep 3
  timeout 60 "${on_clients[@]}" python3 bench/rank_clients.py ask "$port" 3 10 150
  wait "$holder"
  stop
done
