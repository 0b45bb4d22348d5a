#!/usr/bin/env python3
"""Loopback clients of bench/rank_server_front.sh, each from an address of its own (127.0.0.x).

  rank_clients.py hold PORT SOURCE COUNT SECONDS
      opens COUNT keep-alive connections from SOURCE and sends one report on each every 8 s,
      reopening what the server closes or refuses, for SECONDS; prints how many were answered
      at its last round.
  rank_clients.py ask PORT FIRST_SOURCE ADDRESSES REQUESTS
      from ADDRESSES addresses (127.0.0.FIRST_SOURCE on), one thread each, REQUESTS reports each,
      a new connection per report as the game makes; prints the answers by status and the
      latency p50, p99 and max in ms.
"""
import socket
import sys
import threading
import time


def report(client):
    return f"GET /rummy/score?v=2&clid={client}&p=1 HTTP/1.1\r\nHost: x\r\n\r\n".encode()


def connect(port, source, timeout=5):
    s = socket.socket()
    s.bind((source, 0))
    s.settimeout(timeout)
    s.connect(("127.0.0.1", port))
    return s


def hold(port, source, count, seconds):
    held, answered = [], 0
    deadline = time.time() + seconds
    next_round = 0.0
    while time.time() < deadline:
        while len(held) < count and time.time() < deadline:
            try:
                held.append(connect(port, source))
            except OSError:
                break
        if time.time() >= next_round:
            kept = []
            for s in held:
                try:
                    s.sendall(report(1000000 + len(kept)))
                    if s.recv(4096).startswith(b"HTTP/1.1 200"):
                        kept.append(s)
                        continue
                except OSError:
                    pass
                s.close()
            held, answered = kept, len(kept)
            next_round = time.time() + 8
        time.sleep(0.05)
    print(f"{source} held {answered} answered connections at its last round")


def ask(port, first, addresses, requests):
    latencies, statuses, lock = [], {}, threading.Lock()

    def run(index):
        source = f"127.0.0.{first + index}"
        for i in range(requests):
            started = time.perf_counter()
            status = "error"
            try:
                s = connect(port, source)
                s.sendall(report(2000000 + index * requests + i))
                answer = s.recv(4096)
                status = answer[9:12].decode() if answer.startswith(b"HTTP/1.1 ") else "none"
                s.close()
            except OSError:
                pass
            elapsed = (time.perf_counter() - started) * 1000
            with lock:
                latencies.append(elapsed)
                statuses[status] = statuses.get(status, 0) + 1
            time.sleep(0.01)

    on_threads(addresses, run)
    print(summary(latencies, statuses))


def on_threads(count, body):
    """Runs body(0) to body(count - 1), each on a thread of its own, and waits for them."""
    threads = [threading.Thread(target=body, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def summary(latencies, statuses):
    """The answers by status and the latency p50, p99 and max in ms."""
    latencies = sorted(latencies)
    pick = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))]
    return (f"answers {dict(sorted(statuses.items()))}, p50 {pick(0.5):.2f} ms, p99 {pick(0.99):.2f} ms, "
            f"max {latencies[-1]:.2f} ms")


if __name__ == "__main__":
    if sys.argv[1] == "hold":
        hold(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), float(sys.argv[5]))
    else:
        ask(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
