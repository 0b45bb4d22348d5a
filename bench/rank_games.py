#!/usr/bin/env python3
"""Genuine clients of bench/rank_game_flood.sh, each from an address of its own (127.0.0.x).

  rank_games.py PORT FIRST_SOURCE ADDRESSES GAMES RECORD...
      from ADDRESSES addresses (127.0.0.FIRST_SOURCE on), one thread and one new installation
      each: registers its key, then sends GAMES finished games (the RECORDs in turn, each with
      its proof and a new report number) and after each a proven score report for another new
      installation, a new connection per request as the game makes; prints the answers by
      status and the latency p50, p99 and max in ms of the games and of the reports.
"""
import hashlib
import hmac
import os
import sys
import threading
import time

from rank_clients import connect, on_threads, summary


def exchange(port, source, request):
    """Sends one request on a new connection; the answer's status and the time it took in ms."""
    started = time.perf_counter()
    status = "error"
    try:
        s = connect(port, source, 30)  # a game's answer waits for its replay
        s.sendall(request)
        answer = b""
        while True:
            piece = s.recv(65536)
            if not piece:
                break
            answer += piece
        status = answer[9:12].decode() if answer.startswith(b"HTTP/1.1 ") else "none"
        s.close()
    except OSError:
        pass
    return status, (time.perf_counter() - started) * 1000


def get(target):
    return f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode()


def register(port, source, client, key):
    return exchange(port, source, get(f"/rummy/register?v=3&clid={client}&key={key.hex()}"))[0]


def game(client, key, sequence, record):
    text = f"rummy-game\n4\n{client}\n{sequence}\n{hashlib.sha256(record).hexdigest()}".encode()
    mac = hmac.new(key, text, hashlib.sha256).hexdigest()
    return (f"POST /rummy/game?v=4&clid={client}&seq={sequence}&mac={mac} HTTP/1.1\r\nHost: x\r\n"
            f"Connection: close\r\nContent-Length: {len(record)}\r\n\r\n").encode() + record


def report(client, key, points, sequence):
    text = f"rummy-score\n3\n{client}\n{points}\n{sequence}".encode()
    mac = hmac.new(key, text, hashlib.sha256).hexdigest()
    return get(f"/rummy/score?v=3&clid={client}&p={points}&seq={sequence}&mac={mac}")


def run(port, first, addresses, games, records):
    kinds = {"games": ([], {}), "reports": ([], {})}
    lock = threading.Lock()
    base = 1000000000 + (os.getpid() % 1000) * 100000

    def note(kind, answer):
        status, elapsed = answer
        with lock:
            kinds[kind][0].append(elapsed)
            kinds[kind][1][status] = kinds[kind][1].get(status, 0) + 1

    def client(index):
        source = f"127.0.0.{first + index}"
        player, key = base + index * 1000, os.urandom(32)
        if register(port, source, player, key) != "200":
            print(f"{source}: cannot register", file=sys.stderr)
            return
        for i in range(games):
            note("games", exchange(port, source, game(player, key, i + 1, records[(index + i) % len(records)])))
            other, other_key = player + 1 + i, os.urandom(32)
            register(port, source, other, other_key)
            note("reports", exchange(port, source, report(other, other_key, 100 + i, 1)))
            time.sleep(0.05)

    on_threads(addresses, client)
    for kind, (latencies, statuses) in kinds.items():
        if latencies:
            print(f"{kind}: {summary(latencies, statuses)}")


if __name__ == "__main__":
    records = [open(path, "rb").read() for path in sys.argv[5:]]
    run(int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), records)
