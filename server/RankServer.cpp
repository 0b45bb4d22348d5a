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
  Clock::time_point lastActivity, headStart, writeProgress, lingerUntil;
  std::string target;  // for the request log only
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool ContainsToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (EqualsIgnoringCase(item, token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// How long a closing connection waits for its peer to read the answer and close.
constexpr auto kLinger = std::chrono::seconds(1);

constexpr uint64_t Tag(int fd, uint32_t generation) { return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(fd); }

}  // namespace

class Loop;

struct RankServer::Impl {
  ServerOptions options;
  std::vector<std::unique_ptr<RankStore>> stores;
  std::string scorePath;
  std::optional<StaticFiles> files;  // with --web
  Clock::duration idle, request, write;

  std::vector<int> listenFds;
  std::vector<std::string> urls;
  int port = 0;

  std::atomic<bool> stopping{false};
  std::atomic<int> connections{0};
  RepeatedError refused, acceptFailed;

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
      const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
        server_.acceptFailed.Report(std::string("cannot accept a connection: ") + std::strerror(errno));
        return;
      }
      const bool refused = server_.connections.fetch_add(1) >= server_.options.maxConnections;
      if (refused) {
        server_.connections.fetch_sub(1);
        server_.refused.Report("connection refused: " + std::to_string(server_.options.maxConnections) +
                               " connections are open (--max-connections)");
        // Refused connections get their answer and a lingering close as well, but so many
        // at once only the answer that fits the socket.
        if (refusing_ >= server_.options.maxConnections) {
          static const std::string busy = BusyAnswer();
          [[maybe_unused]] ssize_t ignored = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
          ::close(fd);
          continue;
        }
      }
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      auto connection = std::make_unique<Connection>();
      connection->fd = fd;
      connection->counted = !refused;
      connection->generation = nextGeneration_++;
      if (nextGeneration_ == 0) nextGeneration_ = 1;  // 0 tags the loop's own descriptors
      connection->lastActivity = Clock::now();
      epoll_event event{};
      event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
      event.data.u64 = Tag(fd, connection->generation);
      if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        ::close(fd);
        if (!refused) server_.connections.fetch_sub(1);
        continue;
      }
      Connection& c = *connection;
      connections_[fd] = std::move(connection);
      if (refused) {
        ++refusing_;
        c.out = BusyAnswer();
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

  void OnEvent(Connection& c, uint32_t events) {
    if (events & EPOLLERR) return Close(c);
    if (c.lingering) return Linger(c);
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) && !Read(c)) return;
    Drive(c);
  }

  // Reads until the socket is drained or the buffer holds its bound. False when closed.
  bool Read(Connection& c) {
    char buffer[16384];
    for (;;) {
      if (c.in.size() >= server_.options.maxHeadBytes) {
        c.paused = true;
        return true;
      }
      const size_t room = std::min(sizeof buffer, server_.options.maxHeadBytes - c.in.size());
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
      if (c.closeAfter) return StartClosing(c);
      if (c.waiting) return;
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
  void Respond(Connection& c, int status, std::string_view body, bool keepAlive, bool withBody = true) {
    c.out.reserve(160 + body.size());
    c.out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ").append(StatusText(status));
    c.out.append("\r\nContent-Type: application/json\r\nContent-Length: ").append(std::to_string(body.size()));
    if (status == 405) c.out.append("\r\nAllow: GET");
    if (!keepAlive) c.out.append("\r\nConnection: close");
    c.out.append("\r\n\r\n");
    if (withBody) c.out.append(body);
    c.sent = 0;
    c.writeProgress = Clock::now();
    if (!keepAlive) c.closeAfter = true;
    if (server_.options.logRequests) LogInfo("request " + c.target + " -> " + std::to_string(status));
  }

  // A file of the page (or why not); HEAD gets the head alone.
  void RespondFile(Connection& c, const FileAnswer& file, bool head, bool keepAlive) {
    c.out.reserve(200 + (head ? 0 : file.body.size()));
    c.out.append("HTTP/1.1 ").append(std::to_string(file.status)).append(" ").append(StatusText(file.status));
    c.out.append("\r\nContent-Type: ").append(file.contentType);
    c.out.append("\r\nContent-Length: ").append(std::to_string(file.body.size()));
    // A rebuilt page is taken at the next load; the browser keeps to the given types.
    c.out.append("\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff");
    if (file.status == 405) c.out.append("\r\nAllow: GET, HEAD");
    if (!keepAlive) c.out.append("\r\nConnection: close");
    c.out.append("\r\n\r\n");
    if (!head) c.out.append(file.body);
    c.sent = 0;
    c.writeProgress = Clock::now();
    if (!keepAlive) c.closeAfter = true;
    if (server_.options.logRequests) LogInfo("request " + c.target + " -> " + std::to_string(file.status));
  }

  void Refuse(Connection& c, int status, std::string_view message) {
    c.target = "(unreadable)";
    Respond(c, status, ErrorJson(message), false);
    c.in.clear();
  }

  // Takes one complete request head from the buffer; false when there is none yet.
  bool TakeRequest(Connection& c) {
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

    // Request line.
    size_t lineEnd = head.find('\n');
    std::string_view line = head.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t firstSpace = line.find(' ');
    const size_t lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace || line.find(' ', firstSpace + 1) != lastSpace) {
      Refuse(c, 400, "malformed request line");
      return true;
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    const bool http11 = version == "HTTP/1.1";
    if (!http11 && version != "HTTP/1.0") {
      Refuse(c, version.starts_with("HTTP/") ? 505 : 400, "HTTP/1.1 or HTTP/1.0 only");
      return true;
    }
    if (method.empty() || target.empty()) {
      Refuse(c, 400, "malformed request line");
      return true;
    }

    // Headers: only those that decide the connection's fate matter.
    bool keepAlive = http11, body = false;
    for (size_t at = lineEnd + 1; at < head.size();) {
      size_t next = head.find('\n', at);
      std::string_view field = head.substr(at, next - at);
      at = next + 1;
      if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
      if (field.empty()) break;
      const size_t colon = field.find(':');
      if (colon == std::string_view::npos || colon == 0) {
        Refuse(c, 400, "malformed header");
        return true;
      }
      const std::string_view name = field.substr(0, colon);
      std::string_view value = field.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      if (EqualsIgnoringCase(name, "Connection")) {
        if (ContainsToken(value, "close")) keepAlive = false;
        if (!http11 && ContainsToken(value, "keep-alive")) keepAlive = true;
      } else if (EqualsIgnoringCase(name, "Content-Length")) {
        if (value.find_first_not_of("0 \t") != std::string_view::npos) body = true;
      } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
        body = true;
      }
    }
    // Bodies are never read: answer, then close, so no body is taken for a request.
    if (body) keepAlive = false;

    if (server_.options.logRequests) c.target = std::string(method) + " " + std::string(target);
    Routed routed = Route(method, target, server_.scorePath);
    const bool withBody = method != "HEAD";  // `method` lies in the buffer erased below
    if (routed.status == 0 && body) routed = Routed{400, {}, ErrorJson("a report has no body")};
    // Every other path is a file of the page when the server has one.
    std::optional<FileAnswer> file;
    if (routed.status == 404 && server_.files) file = server_.files->Answer(method, target);
    const bool headOnly = method == "HEAD";
    c.in.erase(0, keepAlive ? length : c.in.size());
    if (!c.in.empty()) c.headStart = Clock::now();
    c.keepAlive = keepAlive;
    if (file) {
      RespondFile(c, *file, headOnly, keepAlive);
      return true;
    }
    if (routed.status != 0) {
      Respond(c, routed.status, routed.body, keepAlive, withBody);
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
      if (done.answer.ok)
        Respond(c, 200, RankJson(done.answer.rank), c.keepAlive);
      else
        Respond(c, 503, ErrorJson("the ranking is not available"), c.keepAlive);
      Drive(c);
    }
    taking_.clear();
  }

  void FlushOutbox() {
    if (outbox_.empty()) return;
    server_.Enqueue(outbox_);
    outbox_.clear();
  }

  void Sweep(Clock::time_point now) {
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
      } else if (!c.in.empty()) {
        if (now - c.headStart > server_.request) slow.push_back(&c);
      } else if (now - c.lastActivity > server_.idle) {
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
    for (size_t i = 0; i < batch.size(); ++i)
      perLoop[batch[i].loop].push_back(Completion{batch[i].fd, batch[i].generation, answers[i]});
    for (size_t loop = 0; loop < perLoop.size(); ++loop) {
      if (perLoop[loop].empty()) continue;
      loops[loop]->Post(perLoop[loop]);
      perLoop[loop].clear();
    }
    batch.clear();
  }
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
  impl_->scorePath = base + "/score";
  if (!impl_->options.webRoot.empty()) impl_->files.emplace(impl_->options.webRoot);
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
