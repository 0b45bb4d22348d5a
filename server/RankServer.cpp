#include "server/RankServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "core/Sha256.h"
#include "server/BackgroundThreads.h"
#include "server/ClientLimits.h"
#include "server/GameCheck.h"
#include "server/RequestHead.h"
#include "server/ServerLog.h"
#include "server/StaticFiles.h"

namespace rummy::rank {
namespace {

using Clock = std::chrono::steady_clock;

Clock::duration Duration(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Pending {
  Report report;
  uint32_t loop;
  int fd;
  uint32_t generation;
};

struct Completion {
  int fd;
  uint32_t generation;
  Answer answer;
  // A game refused before it reached a store: its status and body, answered as they stand.
  int status = 0;
  std::string body;
};

struct Connection {
  int fd = -1;
  uint32_t generation = 0;
  std::string in;
  std::string out;
  size_t sent = 0;
  bool waiting = false;     // a report of this connection is with a store
  bool keepAlive = true;    // of the request being answered
  bool closeAfter = false;  // close once `out` is written
  bool paused = false;      // stopped reading at the buffer bound; read again by hand
  bool peerClosed = false;
  // The answer is out and the writing side shut: what the peer still sends is read and
  // dropped until it closes or `lingerUntil`, so that no reset destroys the answer unread.
  bool lingering = false;
  bool counted = true;  // counts against --max-connections (a refused one does not)
  bool addressCounted = false;  // counts against --max-connections-per-address
  AddressKey address;
  Clock::time_point lastActivity, headStart, writeProgress, lingerUntil;
  std::string target;  // for the request log only
  // A game whose record, the next `bodyLength` bytes, is still being read.
  std::optional<Report> game;
  size_t bodyLength = 0;
  // A game whose proof is with a store (while `waiting`): its record, replayed once it holds.
  std::optional<Report> proving;
  std::string record;
  // A file being sent: the bytes from `fileNext` to `fileEnd` are still to be read (by the disk
  // threads, a piece at a time, while `waiting`).
  std::shared_ptr<const OpenFile> file;
  uint64_t fileNext = 0, fileEnd = 0;
};

// A piece of a file (or a file answer's head with its first piece) read for a connection.
struct FilePiece {
  int fd = -1;
  uint32_t generation = 0;
  std::string bytes;
  bool ok = true;  // false: the file could not be read on; the connection is closed
  std::shared_ptr<const OpenFile> file;  // the answer's first piece: the file, and what is left of it
  uint64_t next = 0, end = 0;
  int status = 0;  // the answer's, for the request log
};

// The bytes of a file read at a time: enough to keep a socket busy, small enough that 200
// clients of a large file hold a few megabytes, not the file 200 times.
constexpr size_t kPieceBytes = 64 * 1024;

// How long a closing connection waits for its peer to read the answer and close.
constexpr auto kLinger = std::chrono::seconds(1);
// How long a connection may stay idle while the server holds 7/8 of its bound.
constexpr auto kCrowdedIdle = std::chrono::seconds(1);

constexpr uint64_t Tag(int fd, uint32_t generation) { return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(fd); }

}  // namespace

class Loop;

struct RankServer::Impl {
  ServerOptions options;
  std::vector<std::unique_ptr<RankStore>> stores;
  Endpoints endpoints;
  std::optional<StaticFiles> files;  // with --web
  Clock::duration idle, request, write;

  std::vector<int> listenFds;
  std::vector<std::string> urls;
  int port = 0;

  std::atomic<bool> stopping{false};
  std::atomic<int> connections{0};
  RepeatedError refused, acceptFailed, limited, unreadable;
  std::optional<ClientLimits> limits;
  std::optional<BackgroundThreads> disk;  // with --web
  std::optional<BackgroundThreads> replays;
  std::optional<ReplayBounds> replayBounds;
  RepeatedError refusedGames, replaysFull;
  std::atomic<int64_t> gamesRanked{0}, gamesUnranked{0}, gamesRefused{0}, gamesReplayed{0};

  std::mutex queueMutex;
  std::condition_variable queueReady;
  std::vector<Pending> queue;
  bool queueClosed = false;

  std::vector<std::unique_ptr<Loop>> loops;
  std::vector<std::thread> workers;
  bool started = false, stopped = false;

  void Bind();
  void Work(RankStore& store);
  void Enqueue(std::vector<Pending>& items);
  // Reads and replays a game's record on a replay thread; a game that passes goes on to a
  // store, one that does not is answered from here. Gives its place in the bounds back.
  void Replay(Pending game, const std::string& record);
  void CountGame(const Report& game, const Answer& answer);
};

// One event loop: its own epoll set with every listening socket (EPOLLEXCLUSIVE, so one loop
// wakes per new connection) and the connections it accepted; answers arrive on its eventfd.
class Loop {
 public:
  Loop(RankServer::Impl& server, uint32_t id) : server_(server), id_(id) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("cannot create an event loop");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = Tag(wake_, 0);
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    for (int fd : server_.listenFds) {
      event.events = EPOLLIN | EPOLLEXCLUSIVE;
      event.data.u64 = Tag(fd, 0);
      if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) throw std::runtime_error("cannot watch a listening socket");
    }
  }
  ~Loop() {
    if (thread.joinable()) thread.join();
    for (auto& [fd, connection] : connections_) {
      ::close(fd);
      if (connection->counted) server_.connections.fetch_sub(1);
    }
    ::close(wake_);
    ::close(epoll_);
  }

  void Post(std::vector<Completion>& items) {
    {
      std::lock_guard lock(inboxMutex_);
      inbox_.insert(inbox_.end(), items.begin(), items.end());
    }
    Wake();
  }
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wake_, &one, sizeof one);
  }

  void Run() {
    epoll_event events[256];
    Clock::time_point nextSweep = Clock::now();
    while (!server_.stopping.load(std::memory_order_relaxed)) {
      const int count = epoll_wait(epoll_, events, 256, 100);
      for (int i = 0; i < count; ++i) {
        const int fd = static_cast<int>(events[i].data.u64 & 0xFFFFFFFF);
        const auto generation = static_cast<uint32_t>(events[i].data.u64 >> 32);
        if (generation == 0) {
          if (fd == wake_)
            Deliver();
          else
            Accept(fd);
          continue;
        }
        auto found = connections_.find(fd);
        if (found == connections_.end() || found->second->generation != generation) continue;
        OnEvent(*found->second, events[i].events);
      }
      FlushOutbox();
      const Clock::time_point now = Clock::now();
      if (now >= nextSweep) {
        Sweep(now);
        nextSweep = now + std::chrono::milliseconds(100);
      }
    }
  }

  std::thread thread;

 private:
  void Accept(int listenFd) {
    for (int i = 0; i < 64; ++i) {
      sockaddr_storage peer{};
      socklen_t peerLength = sizeof peer;
      const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
        server_.acceptFailed.Report(std::string("cannot accept a connection: ") + std::strerror(errno));
        return;
      }
      const AddressKey address = KeyOf(peer);
      bool crowded = false;
      bool refused = server_.connections.fetch_add(1) >= server_.options.maxConnections;
      if (refused) {
        server_.connections.fetch_sub(1);
        server_.refused.Report("connection refused: " + std::to_string(server_.options.maxConnections) +
                               " connections are open (--max-connections)");
      } else if (!server_.limits->Connect(address)) {
        refused = crowded = true;
        server_.connections.fetch_sub(1);
        server_.limited.Report("connection refused: its address holds " +
                               std::to_string(server_.options.limits.connectionsPerAddress) +
                               " connections (--max-connections-per-address)");
      }
      static const std::string busy = BusyAnswer(), crowdedAnswer = CrowdedAnswer();
      const std::string& refusal = crowded ? crowdedAnswer : busy;
      // Refused connections get their answer and a lingering close as well, but so many at
      // once only the answer that fits the socket.
      if (refused && refusing_ >= server_.options.maxConnections) {
        [[maybe_unused]] ssize_t ignored = ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        continue;
      }
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      auto connection = std::make_unique<Connection>();
      connection->fd = fd;
      connection->counted = connection->addressCounted = !refused;
      connection->address = address;
      connection->generation = nextGeneration_++;
      if (nextGeneration_ == 0) nextGeneration_ = 1;  // 0 tags the loop's own descriptors
      connection->lastActivity = Clock::now();
      epoll_event event{};
      event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
      event.data.u64 = Tag(fd, connection->generation);
      if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        ::close(fd);
        if (!refused) {
          server_.connections.fetch_sub(1);
          server_.limits->Disconnect(address);
        }
        continue;
      }
      Connection& c = *connection;
      connections_[fd] = std::move(connection);
      if (refused) {
        ++refusing_;
        c.out = refusal;
        c.writeProgress = Clock::now();
        c.closeAfter = true;
        Drive(c);
      }
    }
  }

  static std::string BusyAnswer() {
    const std::string body = ErrorJson("too many connections");
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  static std::string CrowdedAnswer() {
    const std::string body = ErrorJson("too many connections from this address");
    return "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
  }

  void OnEvent(Connection& c, uint32_t events) {
    if (events & EPOLLERR) return Close(c);
    if (c.lingering) return Linger(c);
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) && !Read(c)) return;
    Drive(c);
  }

  // Reads until the socket is drained or the buffer holds its bound. False when closed.
  bool Read(Connection& c) {
    char buffer[16384];
    // A record being read may fill the buffer beyond a head's bound, by its own length.
    const size_t bound = server_.options.maxHeadBytes + c.bodyLength;
    for (;;) {
      if (c.in.size() >= bound) {
        c.paused = true;
        return true;
      }
      const size_t room = std::min(sizeof buffer, bound - c.in.size());
      const ssize_t got = ::recv(c.fd, buffer, room, 0);
      if (got > 0) {
        const Clock::time_point now = Clock::now();
        if (c.in.empty()) c.headStart = now;
        c.in.append(buffer, static_cast<size_t>(got));
        c.lastActivity = now;
        continue;
      }
      c.paused = false;
      if (got == 0) {
        c.peerClosed = true;
        return true;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      Close(c);
      return false;
    }
  }

  // Writes what is pending; true when all is written, false when it must wait (or closed).
  bool Flush(Connection& c) {
    while (c.sent < c.out.size()) {
      const ssize_t put = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (put > 0) {
        c.sent += static_cast<size_t>(put);
        c.writeProgress = Clock::now();
        continue;
      }
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      Close(c);
      return false;
    }
    c.out.clear();
    c.sent = 0;
    c.lastActivity = Clock::now();
    return true;
  }

  // Moves a connection on as far as it can: writes the pending answer, then takes the next
  // request from the buffer. Returns having closed `c` or with `c` waiting for an event.
  void Drive(Connection& c) {
    if (c.lingering) return Linger(c);
    for (;;) {
      if (!c.out.empty() && !Flush(c)) return;
      if (c.waiting) return;
      if (c.file) {
        // The next piece once this one is with the socket, whose buffer keeps the client busy
        // meanwhile: a connection holds one piece at most.
        if (c.fileNext < c.fileEnd) {
          ReadPiece(c);
          return;
        }
        c.file.reset();  // sent to its end
      }
      if (c.closeAfter) return StartClosing(c);
      if (TakeRequest(c)) continue;
      if (c.paused) {
        if (!Read(c)) return;
        if (c.paused || !c.in.empty()) {
          if (TakeRequest(c)) continue;
        }
      }
      if (c.peerClosed) return Close(c);
      return;
    }
  }

  // The answer is written: the peer learns of the end by its reads, and what it sent meanwhile
  // is dropped, not answered with a reset.
  void StartClosing(Connection& c) {
    if (c.peerClosed || ::shutdown(c.fd, SHUT_WR) != 0) return Close(c);
    c.lingering = true;
    c.lingerUntil = Clock::now() + kLinger;
    Linger(c);
  }

  void Linger(Connection& c) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (got > 0) continue;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      return Close(c);  // the peer has closed (or the connection failed)
    }
  }

  // A HEAD request is answered like the GET it stands for, but without the body.
  void Respond(Connection& c, int status, std::string_view body, bool keepAlive, bool withBody = true,
               int retryAfter = 0, std::string_view allow = "GET") {
    c.out.reserve(160 + body.size());
    c.out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ").append(StatusText(status));
    c.out.append("\r\nContent-Type: application/json\r\nContent-Length: ").append(std::to_string(body.size()));
    if (status == 405) c.out.append("\r\nAllow: ").append(allow);
    if (retryAfter > 0) c.out.append("\r\nRetry-After: ").append(std::to_string(retryAfter));
    if (!keepAlive) c.out.append("\r\nConnection: close");
    c.out.append("\r\n\r\n");
    if (withBody) c.out.append(body);
    c.sent = 0;
    c.writeProgress = Clock::now();
    if (!keepAlive) c.closeAfter = true;
    if (server_.options.logRequests) LogInfo("request " + c.target + " -> " + std::to_string(status));
  }

  // A file of the page (or why not), answered on the disk threads: the head and the first
  // piece come back together, the rest a piece at a time (ReadPiece). HEAD gets the head alone.
  void AnswerFile(Connection& c, FileRequest request, bool keepAlive) {
    c.waiting = true;
    server_.disk->Submit([this, fd = c.fd, generation = c.generation, request = std::move(request), keepAlive] {
      FileAnswer answer = server_.files->Answer(request);
      FilePiece piece;
      piece.fd = fd, piece.generation = generation;
      piece.status = answer.status;
      piece.bytes = FileHead(answer, keepAlive);
      if (request.method == "HEAD" || answer.status == 304) answer.file.reset();
      if (answer.file) {
        piece.next = answer.offset + std::min<uint64_t>(answer.length, kPieceBytes);
        piece.end = answer.offset + answer.length;
        piece.ok = answer.file->Read(answer.offset, piece.next - answer.offset, piece.bytes);
        piece.file = std::move(answer.file);
      } else {
        piece.bytes.append(answer.body);
      }
      PostPiece(std::move(piece));
    });
  }

  void ReadPiece(Connection& c) {
    c.waiting = true;
    const uint64_t size = std::min<uint64_t>(c.fileEnd - c.fileNext, kPieceBytes);
    server_.disk->Submit([this, fd = c.fd, generation = c.generation, file = c.file, offset = c.fileNext, size] {
      FilePiece piece;
      piece.fd = fd, piece.generation = generation;
      piece.ok = file->Read(offset, size, piece.bytes);
      PostPiece(std::move(piece));
    });
    c.fileNext += size;
  }

  static std::string FileHead(const FileAnswer& answer, bool keepAlive) {
    std::string head;
    head.reserve(512);
    head.append("HTTP/1.1 ").append(std::to_string(answer.status)).append(" ").append(StatusText(answer.status));
    for (const auto& [name, value] : answer.headers) head.append("\r\n").append(name).append(": ").append(value);
    if (answer.status != 304) head.append("\r\nContent-Length: ").append(std::to_string(answer.ContentLength()));
    if (!keepAlive) head.append("\r\nConnection: close");
    return head.append("\r\n\r\n");
  }

  void PostPiece(FilePiece piece) {
    {
      std::lock_guard lock(inboxMutex_);
      pieces_.push_back(std::move(piece));
    }
    Wake();
  }

  void DeliverPieces() {
    {
      std::lock_guard lock(inboxMutex_);
      takingPieces_.swap(pieces_);
    }
    for (FilePiece& piece : takingPieces_) {
      auto found = connections_.find(piece.fd);
      if (found == connections_.end() || found->second->generation != piece.generation) continue;
      Connection& c = *found->second;
      c.waiting = false;
      if (piece.status != 0) {  // the head of the answer
        if (server_.options.logRequests) LogInfo("request " + c.target + " -> " + std::to_string(piece.status));
        c.file = std::move(piece.file);
        c.fileNext = piece.next;
        c.fileEnd = piece.end;
        if (!c.keepAlive) c.closeAfter = true;
      }
      if (!piece.ok) {
        // The length is announced: a file that cannot be read on ends the connection.
        server_.unreadable.Report("cannot read a file of the page (" + Printable(c.target) + ")");
        Close(c);
        continue;
      }
      c.out = std::move(piece.bytes);  // all before it is sent
      c.sent = 0;
      c.writeProgress = Clock::now();
      Drive(c);
    }
    takingPieces_.clear();
  }

  void Refuse(Connection& c, int status, std::string_view message) {
    c.target = "(unreadable)";
    Respond(c, status, ErrorJson(message), false);
    c.in.clear();
    c.game.reset();
    c.bodyLength = 0;
  }

  // A game's record once it is all in the buffer: its proof to a store first (Deliver goes on
  // with StartReplay when it holds), so that a request that does not prove its installation
  // costs no replay.
  bool TakeRecord(Connection& c) {
    if (c.in.size() < c.bodyLength) return false;
    c.record = c.in.substr(0, c.bodyLength);
    c.in.erase(0, c.bodyLength);
    const Clock::time_point now = Clock::now();
    if (!c.in.empty()) c.headStart = now;
    c.lastActivity = now;
    c.waiting = true;
    c.proving = *c.game;
    c.proving->record = zolb::core::Sha256::Of(c.record);
    Report proof = *c.proving;
    proof.kind = RequestKind::GameProof;
    outbox_.push_back(Pending{proof, id_, c.fd, c.generation});
    c.game.reset();
    c.bodyLength = 0;
    return true;
  }

  // 429: the address or installation is to wait `wait` seconds.
  void RefuseTooFast(Connection& c, bool keepAlive, bool withBody, int wait) {
    server_.limited.Report("request refused: its address or installation sends faster than allowed");
    Respond(c, 429, ErrorJson("too many requests"), keepAlive, withBody, wait);
  }

  // The game's proof holds: its record to the replay threads, when its installation may send
  // another report and the queue has room for it.
  void StartReplay(Connection& c) {
    const Report game = *c.proving;
    c.proving.reset();
    if (const int wait = server_.limits->ReportWait(game.client, Clock::now()); wait > 0) {
      c.record.clear();
      return RefuseTooFast(c, c.keepAlive, true, wait);
    }
    const ReplayBounds::Taken taken = server_.replayBounds->Take(game.client);
    if (taken != ReplayBounds::Taken::Yes) {
      c.record.clear();
      const bool installation = taken == ReplayBounds::Taken::InstallationFull;
      server_.replaysFull.Report(installation ? "game refused: its installation has " +
                                                    std::to_string(server_.options.replayLimits.perInstallation) +
                                                    " games in the replay queue (--replays-per-installation)"
                                              : "game refused: " + std::to_string(server_.options.replayLimits.total) +
                                                    " games are in the replay queue (--max-queued-replays)");
      Respond(c, installation ? 429 : 503,
              ErrorJson(installation ? "too many games of this installation are being replayed"
                                     : "too many games are being replayed"),
              c.keepAlive, true, 1);
      return;
    }
    c.waiting = true;
    server_.replays->Submit([this, game = Pending{game, id_, c.fd, c.generation}, record = std::move(c.record)] {
      server_.Replay(game, record);
    });
    c.record.clear();
  }

  // Why a game's request head cannot be followed by its record, or nullptr when it can.
  const char* GameBodyRefusal(const RequestHead& request, int& status) const {
    status = 400;
    if (request.chunked || !request.hasLength) return status = 411, "a game needs its record with a Content-Length";
    if (request.contentLength == 0) return "a game needs its record as the body";
    if (request.contentLength > server_.options.maxRecordBytes) return status = 413, "the record is too large";
    return nullptr;
  }

  // Takes one complete request head from the buffer (or a game's record after its head);
  // false when there is none yet.
  bool TakeRequest(Connection& c) {
    if (c.game) return TakeRecord(c);
    // Empty lines before a request are allowed (RFC 9112, 2.2).
    size_t start = 0;
    while (start < c.in.size() && (c.in[start] == '\r' || c.in[start] == '\n')) ++start;
    const std::string_view text(c.in.data() + start, c.in.size() - start);
    size_t end = std::string_view::npos, length = 0;
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        end = i + 2;
        break;
      }
      if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
        end = i + 3;
        break;
      }
    }
    if (end == std::string_view::npos) {
      if (c.in.size() >= server_.options.maxHeadBytes) {
        Refuse(c, 431, "request head too large");
        return true;
      }
      if (start > 0 && start == c.in.size()) c.in.clear();
      return false;
    }
    length = start + end;
    const std::string_view head = text.substr(0, end);

    const RequestHead request = ReadRequestHead(head);
    if (request.status != 0) {
      Refuse(c, request.status, request.error);
      return true;
    }
    if (server_.options.logRequests) c.target = Printable(std::string(request.method) + " " + WithoutSecrets(request.target));
    const Clock::time_point now = Clock::now();
    Routed routed = Route(request.method, request.target, server_.endpoints);
    const bool withBody = request.method != "HEAD";
    const bool game = routed.status == 0 && routed.report.kind == RequestKind::GameReport;
    int bodyStatus = 0;
    if (game) {
      if (const char* refusal = GameBodyRefusal(request, bodyStatus)) routed = Routed{bodyStatus, {}, ErrorJson(refusal)};
    } else if (routed.status == 0 && request.hasBody) {
      routed = Routed{400, {}, ErrorJson("a report has no body")};
    }
    int wait = server_.limits->RequestWait(c.address, now);
    // A game counts against its installation's reports once its proof holds (StartReplay), so
    // that games sent in another's name do not use up that installation's reports.
    if (wait == 0 && routed.status == 0 && !game) wait = server_.limits->ReportWait(routed.report.client, now);
    // A game's record is read only when its request goes on; a game refused before it (429)
    // closes its connection like any request with a body, so that its record is never read
    // as a request of its own.
    const bool readsRecord = game && routed.status == 0 && wait == 0;
    const bool keepAlive = readsRecord ? request.keepAliveAfterBody : request.keepAlive;
    // Every other path is a file of the page when the server has one.
    std::optional<FileRequest> file;
    if (wait == 0 && routed.status == 404 && server_.files)
      file = FileRequest{std::string(request.method), std::string(request.target), std::string(request.range),
                         std::string(request.ifRange), std::string(request.ifNoneMatch),
                         std::string(request.ifModifiedSince), std::string(request.acceptEncoding)};
    // `request` points into it: used up above. A game's record follows its head in any case.
    c.in.erase(0, keepAlive || readsRecord ? length : c.in.size());
    if (!c.in.empty()) c.headStart = now;
    c.keepAlive = keepAlive;
    if (wait > 0) {
      RefuseTooFast(c, keepAlive, withBody, wait);
      return true;
    }
    if (file) {
      AnswerFile(c, std::move(*file), keepAlive);
      return true;
    }
    if (routed.status != 0) {
      Respond(c, routed.status, routed.body, keepAlive, withBody, 0, routed.allow);
      return true;
    }
    if (game) {
      c.game = routed.report;
      c.bodyLength = static_cast<size_t>(request.contentLength);
      c.headStart = now;
      return true;
    }
    c.waiting = true;
    outbox_.push_back(Pending{routed.report, id_, c.fd, c.generation});
    return true;
  }

  void Deliver() {
    uint64_t value;
    [[maybe_unused]] ssize_t ignored = ::read(wake_, &value, sizeof value);
    {
      std::lock_guard lock(inboxMutex_);
      taking_.swap(inbox_);
    }
    for (const Completion& done : taking_) {
      auto found = connections_.find(done.fd);
      if (found == connections_.end() || found->second->generation != done.generation) continue;
      Connection& c = *found->second;
      c.waiting = false;
      if (c.proving && done.answer.ok && done.answer.verdict == Verdict::ProofHolds) {
        StartReplay(c);
        Drive(c);
        continue;
      }
      c.proving.reset();
      c.record.clear();
      if (done.status != 0)
        Respond(c, done.status, done.body, c.keepAlive);
      else if (done.answer.ok)
        Respond(c, VerdictStatus(done.answer.verdict), VerdictJson(done.answer.verdict, done.answer), c.keepAlive);
      else
        Respond(c, 503, ErrorJson("the ranking is not available"), c.keepAlive);
      Drive(c);
    }
    taking_.clear();
    DeliverPieces();
  }

  void FlushOutbox() {
    if (outbox_.empty()) return;
    server_.Enqueue(outbox_);
    outbox_.clear();
  }

  void Sweep(Clock::time_point now) {
    // Near the bound, idle keep-alive connections make room for new clients sooner.
    const bool crowded = int64_t{server_.connections.load(std::memory_order_relaxed)} * 8 >=
                         int64_t{server_.options.maxConnections} * 7;
    const Clock::duration idle = crowded ? std::min<Clock::duration>(server_.idle, kCrowdedIdle) : server_.idle;
    if (id_ == 0 && now >= nextPrune_) {
      server_.limits->Prune(now);
      nextPrune_ = now + std::chrono::seconds(1);
    }
    std::vector<Connection*> expired, slow;
    for (auto& [fd, connection] : connections_) {
      Connection& c = *connection;
      if (c.lingering) {
        if (now > c.lingerUntil) expired.push_back(&c);
        continue;
      }
      if (c.waiting) continue;
      if (!c.out.empty()) {
        if (now - c.writeProgress > server_.write) expired.push_back(&c);
      } else if (!c.in.empty() || c.game) {
        if (now - c.headStart > server_.request) slow.push_back(&c);
      } else if (now - c.lastActivity > idle) {
        expired.push_back(&c);
      }
    }
    for (Connection* c : expired) Close(*c);
    for (Connection* c : slow) {
      Refuse(*c, 408, "request not complete in time");
      Drive(*c);
    }
  }

  void Close(Connection& c) {
    const int fd = c.fd;
    if (c.counted)
      server_.connections.fetch_sub(1);
    else
      --refusing_;
    if (c.addressCounted) server_.limits->Disconnect(c.address);
    ::close(fd);  // also leaves the epoll set
    connections_.erase(fd);
  }

  RankServer::Impl& server_;
  uint32_t id_;
  int epoll_ = -1, wake_ = -1;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  uint32_t nextGeneration_ = 1;
  int refusing_ = 0;  // refused connections still being answered
  std::vector<Pending> outbox_;
  std::mutex inboxMutex_;
  std::vector<Completion> inbox_, taking_;
  std::vector<FilePiece> pieces_, takingPieces_;
  Clock::time_point nextPrune_;
};

void RankServer::Impl::Enqueue(std::vector<Pending>& items) {
  {
    std::lock_guard lock(queueMutex);
    queue.insert(queue.end(), items.begin(), items.end());
  }
  queueReady.notify_one();
}

void RankServer::Impl::Work(RankStore& store) {
  std::vector<Pending> batch;
  std::vector<Report> reports;
  std::vector<Answer> answers;
  std::vector<std::vector<Completion>> perLoop(loops.size());
  for (;;) {
    {
      std::unique_lock lock(queueMutex);
      if (!queueReady.wait_for(lock, std::chrono::milliseconds(50), [this] { return !queue.empty() || queueClosed; })) {
        lock.unlock();
        store.Idle();  // a quiet moment: housekeeping (folding the SQLite log)
        continue;
      }
      if (queue.empty()) return;  // closed and drained
      if (queue.size() <= options.maxBatch) {
        batch.swap(queue);
      } else {
        batch.assign(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(options.maxBatch));
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(options.maxBatch));
      }
      if (!queue.empty()) queueReady.notify_one();  // another worker may take the rest
    }
    reports.clear();
    for (const Pending& p : batch) reports.push_back(p.report);
    answers.assign(reports.size(), Answer{});
    store.RecordAndRank(reports, answers);
    for (size_t i = 0; i < batch.size(); ++i) {
      if (reports[i].kind == RequestKind::GameReport || reports[i].kind == RequestKind::GameProof)
        CountGame(reports[i], answers[i]);
      perLoop[batch[i].loop].push_back(Completion{batch[i].fd, batch[i].generation, answers[i], 0, {}});
    }
    for (size_t loop = 0; loop < perLoop.size(); ++loop) {
      if (perLoop[loop].empty()) continue;
      loops[loop]->Post(perLoop[loop]);
      perLoop[loop].clear();
    }
    batch.clear();
  }
}

void RankServer::Impl::Replay(Pending game, const std::string& record) {
  const CheckedGame checked = CheckGame(record);
  ++gamesReplayed;
  replayBounds->Give(game.report.client);
  if (!checked.ok) {
    const int64_t refused = ++gamesRefused;
    refusedGames.Report("game of client " + std::to_string(game.report.client) + " refused (" + std::to_string(refused) +
                        " so far): " + Printable(checked.reason));
    std::vector<Completion> answer{Completion{game.fd, game.generation, {}, 422, RecordRefusedJson(checked.reason)}};
    loops[game.loop]->Post(answer);
    return;
  }
  game.report.deal = checked.deal;
  game.report.points = checked.points;
  std::vector<Pending> pending{game};
  Enqueue(pending);
}

void RankServer::Impl::CountGame(const Report& game, const Answer& answer) {
  if (!answer.ok || answer.verdict == Verdict::ProofHolds) return;
  if (answer.verdict == Verdict::GameRanked) {
    ++gamesRanked;
  } else if (answer.verdict == Verdict::GameUnranked) {
    ++gamesUnranked;
  } else {
    const int64_t refused = ++gamesRefused;
    refusedGames.Report("game of client " + std::to_string(game.client) + " refused (" + std::to_string(refused) +
                        " so far): " + VerdictJson(answer.verdict, answer));
  }
}

GameCounts RankServer::Games() const {
  return GameCounts{impl_->gamesRanked.load(), impl_->gamesUnranked.load(), impl_->gamesRefused.load(),
                    impl_->gamesReplayed.load()};
}

namespace {

std::string UrlOf(const sockaddr* address, int port, const std::string& base) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return "http://[" + std::string(text) + "]:" + std::to_string(port) + base;
  }
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  return "http://" + std::string(text) + ":" + std::to_string(port) + base;
}

// Binds every address `host` names on `port`; on failure closes what it bound and returns the
// errno of the failure (with a message), else 0.
int BindHost(const std::string& host, int& port, const std::string& base, std::vector<int>& fds,
             std::vector<std::string>& urls, std::string& message) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
    message = "cannot resolve the listening address " + host + ": " + gai_strerror(error);
    return EADDRNOTAVAIL;
  }
  std::vector<int> bound;
  std::vector<std::string> named;
  int failure = 0;
  for (addrinfo* a = found; a != nullptr && failure == 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      failure = errno;
      break;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (a->ai_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_storage address{};
    std::memcpy(&address, a->ai_addr, a->ai_addrlen);
    if (port != 0) {
      if (a->ai_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(static_cast<uint16_t>(port));
      else
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(static_cast<uint16_t>(port));
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
      failure = errno;
      ::close(fd);
      break;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    bound.push_back(fd);
    named.push_back(UrlOf(reinterpret_cast<sockaddr*>(&address), port, base));
  }
  freeaddrinfo(found);
  if (failure != 0) {
    for (int fd : bound) ::close(fd);
    message = "cannot listen on " + host + " port " + std::to_string(port) + ": " + std::strerror(failure);
    return failure;
  }
  fds.insert(fds.end(), bound.begin(), bound.end());
  urls.insert(urls.end(), named.begin(), named.end());
  return 0;
}

}  // namespace

void RankServer::Impl::Bind() {
  const bool loopbackDefault = options.listen.empty();
  const std::vector<std::string> hosts = loopbackDefault ? std::vector<std::string>{"127.0.0.1", "::1"} : options.listen;
  // With port 0 the first address picks a free port and the others must get the same one: a
  // port taken on a later address is tried again with a new one.
  for (int attempt = 0;; ++attempt) {
    int chosen = options.port;
    std::string message;
    int failure = 0;
    for (size_t i = 0; i < hosts.size() && failure == 0; ++i) {
      failure = BindHost(hosts[i], chosen, options.base, listenFds, urls, message);
      // The loopback default takes ::1 only where the system has IPv6.
      if (failure != 0 && loopbackDefault && i == 1 &&
          (failure == EADDRNOTAVAIL || failure == EAFNOSUPPORT || failure == EPROTONOSUPPORT))
        failure = 0;
    }
    if (failure == 0) {
      port = chosen;
      return;
    }
    for (int fd : listenFds) ::close(fd);
    listenFds.clear();
    urls.clear();
    if (failure != EADDRINUSE || options.port != 0 || attempt >= 20) throw std::runtime_error(message);
  }
}

RankServer::RankServer(ServerOptions options, std::vector<std::unique_ptr<RankStore>> stores)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->stores = std::move(stores);
  if (impl_->stores.empty()) throw std::invalid_argument("RankServer needs a store");
  std::string& base = impl_->options.base;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && base.front() != '/') base.insert(base.begin(), '/');
  impl_->endpoints = Endpoints::Under(base, impl_->options.acceptPlainReports);
  if (!impl_->options.webRoot.empty()) impl_->files.emplace(impl_->options.webRoot);
  impl_->limits.emplace(impl_->options.limits);
  impl_->idle = Duration(impl_->options.idleSeconds);
  impl_->request = Duration(impl_->options.requestSeconds);
  impl_->write = Duration(impl_->options.writeSeconds);
}

RankServer::~RankServer() { Stop(); }

void RankServer::Start() {
  Impl& s = *impl_;
  if (s.started) return;
  // Every connection is a descriptor: keep the bound below the process's limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    if (limit.rlim_cur < limit.rlim_max) {
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_NOFILE, &limit);
      getrlimit(RLIMIT_NOFILE, &limit);
    }
    const auto most = static_cast<long long>(limit.rlim_cur) - 64;
    if (limit.rlim_cur != RLIM_INFINITY && s.options.maxConnections > most)
      s.options.maxConnections = static_cast<int>(std::max(1LL, most));
  }
  s.Bind();
  int threads = s.options.threads;
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
  for (int i = 0; i < threads; ++i) s.loops.push_back(std::make_unique<Loop>(s, static_cast<uint32_t>(i)));
  if (s.files) s.disk.emplace(threads);
  int replayThreads = s.options.replayThreads;
  if (replayThreads <= 0) replayThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  s.replays.emplace(replayThreads);
  s.replayBounds.emplace(s.options.replayLimits);
  s.started = true;
  for (auto& store : s.stores) s.workers.emplace_back([&s, store = store.get()] { s.Work(*store); });
  for (auto& loop : s.loops) loop->thread = std::thread([loop = loop.get()] { loop->Run(); });
}

void RankServer::Stop() {
  Impl& s = *impl_;
  if (!s.started || s.stopped) return;
  s.stopped = true;
  s.stopping = true;
  for (auto& loop : s.loops) loop->Wake();
  for (auto& loop : s.loops)
    if (loop->thread.joinable()) loop->thread.join();
  if (s.disk) s.disk->Stop();  // before the loops go: its jobs post to them
  s.replays->Stop();           // and before the stores': its jobs queue games for them
  {
    std::lock_guard lock(s.queueMutex);
    s.queueClosed = true;
  }
  s.queueReady.notify_all();
  for (std::thread& worker : s.workers) worker.join();
  s.loops.clear();  // closes the connections
  for (int fd : s.listenFds) ::close(fd);
  s.listenFds.clear();
}

int RankServer::Port() const { return impl_->port; }
std::vector<std::string> RankServer::Urls() const { return impl_->urls; }

}  // namespace rummy::rank
