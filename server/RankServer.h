// The world-rank service: an HTTP/1.1 front on epoll event loops in front of the rank stores.
//
// Why our own front and not cpp-httplib (which the tests use for loopback servers): httplib 0.11
// serves a connection per pool thread for its whole keep-alive life and queues further
// connections without bound, so 64 keep-alive clients on a 15-thread pool wait seconds for a
// thread, and its queue cannot bound the number of connections. The service needs one route and
// a fixed JSON answer; a small non-blocking front bounds what a public service must:
// request head size, idle and slow connections (timeouts), stalled readers (write timeout) and
// the number of connections, and holds a connection parked, without a thread, while its
// report waits for its batch's commit.
//
// Flow: an event loop reads a request, checks it (Exchange.h) and queues the report; a worker
// thread takes all queued reports as one batch to its store (RankStore.h: group commit), then
// hands every answer back to the loop of its connection, which writes it. A connection has at
// most one report in flight (pipelined requests wait in its buffer), so the queue is bounded by
// the number of connections. A game's record goes the same way twice: its proof first
// (GameProof: nothing is written), then, when it holds, to a replay thread (within
// ReplayBounds) and from there with its replayed total to a store, which checks it again.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "server/ClientLimits.h"
#include "server/RankStore.h"
#include "server/ReplayBounds.h"

namespace rummy::rank {

struct ServerOptions {
  // Addresses to listen on; empty means the loopback: 127.0.0.1 and, when the system has it, ::1
  // (the game's default address names "localhost", which may resolve to either).
  std::vector<std::string> listen;
  int port = 8091;  // 0: a free port (see RankServer::Port)
  std::string base = "/rummy";
  int threads = 0;  // event loops; 0: up to 4, by the number of processors
  int maxConnections = 1024;
  size_t maxHeadBytes = 8192;    // request line and headers
  double idleSeconds = 10;       // a keep-alive connection with no request
  double requestSeconds = 5;     // from a request's first byte to its complete head
  double writeSeconds = 5;       // an answer that the client does not take
  size_t maxBatch = 2048;
  size_t maxRecordBytes = 1 << 20;  // a game's record (the longest games' are about 50 KB)
  int replayThreads = 0;  // threads that replay the games' records; 0: up to 8, by the processors
  ReplayLimits replayLimits;  // games queued for those threads (ReplayBounds.h)
  LimitOptions limits;  // what one address or installation may take (ClientLimits.h)
  bool logRequests = false;
  // Plain reports (v=2, no proof) for numbers without a key, from clients older than the proof.
  bool acceptPlainReports = false;
  // A folder of the game's web page, served read-only beside the service (StaticFiles.h);
  // empty: no files are served.
  std::string webRoot;
};

// The games sent since the start: ranked, replayed but unranked (dealt on the device), and
// refused (a wrong proof or an old report number, found before the replay, a record that does
// not replay, or a game's request that a store refused); and the records replayed.
struct GameCounts {
  int64_t ranked = 0, unranked = 0, refused = 0, replayed = 0;
};

class RankServer {
 public:
  // One worker thread per store; the stores see batches from their own thread only.
  RankServer(ServerOptions options, std::vector<std::unique_ptr<RankStore>> stores);
  ~RankServer();
  RankServer(const RankServer&) = delete;
  RankServer& operator=(const RankServer&) = delete;

  // Binds and starts serving; throws std::runtime_error (with a readable message) when an
  // address cannot be bound.
  void Start();
  // Stops accepting, answers what the stores have taken, closes every connection. Idempotent.
  void Stop();

  int Port() const;
  GameCounts Games() const;
  // "http://127.0.0.1:8091/rummy", one per listening address.
  std::vector<std::string> Urls() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rummy::rank
