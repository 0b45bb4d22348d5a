# Sourced by the rank server's benchmarks (`. bench/rank_scratch.sh NAME`): a temporary folder
# $work named after NAME, the processes started into $pids, both cleaned up when the script
# ends (also on Ctrl-C or an error), and free_port, a free loopback port.
work=$(mktemp -d -t "$1.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
