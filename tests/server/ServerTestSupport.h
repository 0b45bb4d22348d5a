// Helpers of the rank server's tests: a temporary folder, a blocking HTTP/1.1 client over raw
// sockets (so malformed requests can be sent too), a redis-server of the test's own on a free
// loopback port, and the real rummy-rank-server program as a child process.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/RankProof.h"

namespace rank_test {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rank-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

// `source`: the client's own address (another 127.0.0.x is another client to the server).
inline int Connect(int port, const char* host = "127.0.0.1", const char* source = nullptr) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (source) {
    sockaddr_in own{};
    own.sin_family = AF_INET;
    inet_pton(AF_INET, source, &own.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host, &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return fd;
}

// Reads until the peer closes (or `seconds` pass): everything it sent.
inline std::string ReadAll(int fd, double seconds = 5) {
  std::string text;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

struct Response {
  int status = 0;  // 0: no answer
  std::string head, body;
};

inline Response Parse(const std::string& text) {
  Response r;
  const size_t end = text.find("\r\n\r\n");
  if (text.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return r;
  r.status = std::atoi(text.c_str() + 9);
  r.head = text.substr(0, end);
  r.body = text.substr(end + 4);
  return r;
}

// One request on its own connection ("Connection: close"): the raw text is sent as given; the
// answer is waited for `seconds` at most.
inline Response SendRaw(int port, const std::string& request, double seconds = 5) {
  const int fd = Connect(port);
  if (fd < 0) return {};
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string text = ReadAll(fd, seconds);
  close(fd);
  return Parse(text);
}

// A client as browsers and curl are: it reads each answer to the length its head announces
// (none after HEAD), keeps the connection for the next request, and tells a reset from a close.
class KeepAliveClient {
 public:
  explicit KeepAliveClient(int port, const char* source = nullptr) : fd_(Connect(port, "127.0.0.1", source)) {}
  ~KeepAliveClient() {
    if (fd_ >= 0) close(fd_);
  }
  KeepAliveClient(const KeepAliveClient&) = delete;
  KeepAliveClient& operator=(const KeepAliveClient&) = delete;

  void Send(const std::string& request) { send(fd_, request.data(), request.size(), MSG_NOSIGNAL); }
  // One whole answer; status 0 when it ended early. `headOnly`: the answer to a HEAD request.
  Response Read(bool headOnly = false) {
    while (buffer_.find("\r\n\r\n") == std::string::npos) {
      if (!Receive()) return {};
    }
    const size_t end = buffer_.find("\r\n\r\n") + 4;
    Response r = Parse(buffer_.substr(0, end));
    const size_t lengthAt = r.head.find("Content-Length: ");
    const size_t length = headOnly || lengthAt == std::string::npos ? 0 : std::stoul(r.head.substr(lengthAt + 16));
    while (buffer_.size() < end + length) {
      if (!Receive()) return {};
    }
    r.body = buffer_.substr(end, length);
    buffer_.erase(0, end + length);
    return r;
  }
  Response Exchange(const std::string& method, const std::string& target) {
    Send(method + " " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    return Read(method == "HEAD");
  }
  // After the last answer: true when the server closed in order (no reset, nothing more sent).
  bool ClosedCleanly() {
    if (!buffer_.empty()) return false;
    char byte;
    return recv(fd_, &byte, 1, 0) == 0;
  }
  // Bytes received beyond the answers read.
  const std::string& Unread() const { return buffer_; }

 private:
  bool Receive() {
    char chunk[4096];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;  // closed, reset or timed out (5 s)
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }
  int fd_;
  std::string buffer_;
};

inline Response Request(int port, const std::string& method, const std::string& target) {
  return SendRaw(port, method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
}

inline Response Get(int port, const std::string& target) { return Request(port, "GET", target); }

struct Ranked {
  long long place = -1, pointsForUpgrade = -1, overallPlaces = -1;
  bool operator==(const Ranked&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Ranked& r) {
  return out << "{place " << r.place << ", up " << r.pointsForUpgrade << ", of " << r.overallPlaces << "}";
}

// The rank of an answer, read from its JSON text (exactly our server's member order).
inline Ranked Read(const Response& r) {
  std::smatch m;
  static const std::regex json(R"(^\{"place":(\d+),"pointsForUpgrade":(\d+),"overallPlaces":(\d+)\}$)");
  if (r.status != 200 || !std::regex_match(r.body, m, json)) return {};
  return Ranked{std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3])};
}

// The answer to a plain report.
inline Ranked Ask(int port, long long client, long long points, const std::string& base = "/rummy") {
  return Read(Get(port, base + "/score?v=2&clid=" + std::to_string(client) + "&p=" + std::to_string(points)));
}

// An installation with its own key (from `seed`): registers it and sends proven reports.
struct Installation {
  long long client;
  zolb::core::RankKey key{};
  explicit Installation(long long client_, int seed = 1) : client(client_) {
    const zolb::core::Digest256 derived = zolb::core::Sha256::Of("key " + std::to_string(client) + " " + std::to_string(seed));
    std::copy(derived.begin(), derived.end(), key.begin());
  }
  Response Register(int port) const {
    return Get(port, "/rummy/register?v=3&clid=" + std::to_string(client) + "&key=" + zolb::core::ToHex(key.data(), key.size()));
  }
  // A report for `number` proven with this installation's key.
  std::string Target(long long number, long long points, long long sequence) const {
    const zolb::core::Digest256 mac = zolb::core::RankReportProof(key, number, points, sequence);
    return "/rummy/score?v=3&clid=" + std::to_string(number) + "&p=" + std::to_string(points) +
           "&seq=" + std::to_string(sequence) + "&mac=" + zolb::core::ToHex(mac.data(), mac.size());
  }
  Response Report(int port, long long points, long long sequence) const { return Get(port, Target(client, points, sequence)); }
  rank_test::Ranked Reported(int port, long long points, long long sequence) const {
    return Read(Report(port, points, sequence));
  }
  // The deals the installation holds, as hexadecimal texts; empty for any answer but 200.
  std::vector<std::string> Deals(int port, long long nonce = 1) const {
    const zolb::core::Digest256 mac = zolb::core::RankDealsProof(key, client, nonce);
    const Response answer = Get(port, "/rummy/deals?v=4&clid=" + std::to_string(client) + "&nonce=" +
                                          std::to_string(nonce) + "&mac=" + zolb::core::ToHex(mac.data(), mac.size()));
    std::vector<std::string> deals;
    if (answer.status != 200) return deals;
    static const std::regex deal("\"([0-9a-f]{16})\"");
    for (std::sregex_iterator at(answer.body.begin(), answer.body.end(), deal), end; at != end; ++at)
      deals.push_back((*at)[1]);
    return deals;
  }
  // A finished game's record, proven with this installation's key (over `proven`, the record
  // itself unless a forger's proof is wanted). A replay under a sanitizer on a busy machine
  // takes seconds: its answer is waited for longer.
  Response Game(int port, const std::string& record, long long sequence, const std::string* proven = nullptr) const {
    const zolb::core::Digest256 mac =
        zolb::core::RankGameProof(key, client, sequence, zolb::core::Sha256::Of(proven ? *proven : record));
    return SendRaw(port, "POST /rummy/game?v=4&clid=" + std::to_string(client) + "&seq=" + std::to_string(sequence) +
                             "&mac=" + zolb::core::ToHex(mac.data(), mac.size()) +
                             " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " +
                             std::to_string(record.size()) + "\r\n\r\n" + record,
                   60);
  }
};

inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

inline bool HasProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string paths = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= paths.size();) {
    size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    if (access((paths.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A child process, killed (SIGKILL) and reaped when the object goes unless stopped before.
struct Child {
  pid_t pid = -1;
  int output = -1;  // its standard error, when captured

  static Child Start(const std::vector<std::string>& argv, bool captureStderr) {
    int pipeFds[2] = {-1, -1};
    if (captureStderr && pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
      if (captureStderr) dup2(pipeFds[1], 2);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      if (!captureStderr) dup2(null, 2);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (captureStderr) {
      close(pipeFds[1]);
      child.output = pipeFds[0];
    }
    return child;
  }
  Child() = default;
  Child(Child&& other) noexcept : pid(other.pid), output(other.output) { other.pid = -1, other.output = -1; }
  Child& operator=(Child&& other) noexcept {
    std::swap(pid, other.pid);
    std::swap(output, other.output);
    return *this;
  }
  ~Child() { Kill(SIGKILL); }
  // Sends the signal and waits for the end; the exit status (or -signal).
  int Kill(int signal) {
    if (pid <= 0) return 0;
    if (signal != 0) kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    if (output >= 0) close(output);
    output = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  // Sends the signal, reads the rest of its standard error into `seen`, waits for the end.
  int Stop(int signal, std::string& seen) {
    kill(pid, signal);
    char buffer[1024];
    ssize_t got;
    while (output >= 0 && (got = read(output, buffer, sizeof buffer)) > 0) seen.append(buffer, static_cast<size_t>(got));
    return Kill(0);
  }
  // Reads its standard error until `pattern` matches a line (10 s at most); the match.
  std::optional<std::smatch> WaitForLine(const std::regex& pattern, std::string& seen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[1024];
    while (std::chrono::steady_clock::now() < deadline) {
      std::smatch m;
      if (std::regex_search(seen, m, pattern)) return m;
      pollfd p{output, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t got = read(output, buffer, sizeof buffer);
      if (got <= 0) break;
      seen.append(buffer, static_cast<size_t>(got));
    }
    return std::nullopt;
  }
};

// A redis-server of the test's own: loopback, a free port, its files in a temporary folder,
// append-only file on (as the README sets it up).
struct RedisServer {
  TempDir dir;
  Child process;
  int port = 0;
  std::string password;

  static bool Available() { return HasProgram("redis-server"); }

  // `password`: the server asks for it (requirepass).
  bool Start(const std::string& password = "") {
    this->password = password;
    for (int attempt = 0; attempt < 5; ++attempt) {
      port = FreePort();
      std::vector<std::string> args{"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--dir",
                                    dir.path.string(), "--appendonly", "yes", "--save", "", "--daemonize", "no"};
      if (!password.empty()) args.insert(args.end(), {"--requirepass", password});
      process = Child::Start(args, false);
      for (int i = 0; i < 200; ++i) {
        if (Ping()) return true;
        int status = 0;
        if (waitpid(process.pid, &status, WNOHANG) == process.pid) {
          process.pid = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      process.Kill(SIGKILL);
    }
    return false;
  }
  bool Ping() const {
    redisContext* c = redisConnect("127.0.0.1", port);
    bool ok = false;
    if (c && !c->err) {
      if (!password.empty()) freeReplyObject(redisCommand(c, "AUTH %s", password.c_str()));
      auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
      ok = reply && reply->type == REDIS_REPLY_STATUS;
      if (reply) freeReplyObject(reply);
    }
    if (c) redisFree(c);
    return ok;
  }
  ~RedisServer() { process.Kill(SIGTERM); }
};

}  // namespace rank_test
