// The verified-write load of bench/rank_server.sh: installations of its own register their keys
// with the server, then keep-alive connections send proven reports (each with the next report
// number and its HMAC) for a fixed time. Prints one "rank-bench:" line and a "Requests/sec:"
// line, as the wrk script of the plain load does, so that the two stand side by side.
//
//   rank_proven_load PORT FIRST_CLIENT INSTALLATIONS CONNECTIONS SECONDS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/RankProof.h"

namespace {

using Clock = std::chrono::steady_clock;

// One keep-alive connection that sends a GET and reads its answer to its Content-Length.
class Connection {
 public:
  explicit Connection(int port) { Open(port); }
  ~Connection() { Close(); }
  bool IsOpen() const { return fd_ >= 0; }

  // Also used to reconnect: the old descriptor is closed, and bytes left from an earlier answer
  // are dropped so that they cannot be read as the start of the next one. The outcome shows only
  // through IsOpen().
  void Open(int port) {
    Close();
    buffer_.clear();
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // If socket() failed, connect() fails on the -1 too, so both errors end with fd_ at -1.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    const int on = 1;
    // Sends the small requests at once; Nagle's algorithm could otherwise hold them back and
    // distort the measured times.
    if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }

  // The answer's status; 0 when the connection failed (it is closed then).
  int Get(const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a connection closed by the peer into an error return instead
    // of a SIGPIPE that would end the process. A partial send counts as a failure as well.
    if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return Fail();
    size_t end;
    // TCP may deliver the answer in pieces, so reading goes on until the blank line that ends the
    // headers is in the buffer.
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!Receive()) return Fail();
    const size_t lengthAt = buffer_.find("Content-Length: ");
    // 16 is the length of the searched header text. A missing header gives npos, which is not
    // below `end`, so the body length is then 0.
    const size_t length = lengthAt < end ? std::strtoul(buffer_.c_str() + lengthAt + 16, nullptr, 10) : 0;
    // The 4 is the blank line's own bytes: headers ending at 80 with a body of 12 need 96 bytes.
    while (buffer_.size() < end + 4 + length)
      if (!Receive()) return Fail();
    // The status code follows the nine characters of "HTTP/1.1 ".
    const int status = std::atoi(buffer_.c_str() + 9);
    // Must be read before the erase below. The status is still returned after closing, and the
    // reporting loop in Run reopens the connection before its next request.
    const bool closing = buffer_.find("Connection: close") < end;
    buffer_.erase(0, end + 4 + length);
    if (closing) Close();
    return status;
  }

 private:
  bool Receive() {
    char chunk[4096];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    // 0 is an orderly close by the server and -1 an error; for the caller both mean that the
    // answer cannot be completed.
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }
  int Fail() {
    Close();
    return 0;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  std::string buffer_;
};

// Belongs to one connection's thread once the threads run, so the sequence needs no lock. It is
// raised before use, so the first report carries 1.
struct Installation {
  int64_t client;
  zolb::core::RankKey key;
  int64_t sequence = 0;
};

std::string Hex(const uint8_t* bytes, size_t size) { return zolb::core::ToHex(bytes, size); }

// Each thread fills its own, and main merges them after the joins. `failed` also counts reconnects
// that did not succeed, which are not in `requests`.
struct Tally {
  int64_t requests = 0, refused = 0, failed = 0;
  std::vector<double> milliseconds;
};

// One connection's share: registers its installations, waits for `start`, reports until `stop`.
void Run(int port, std::vector<Installation>& mine, const std::atomic<bool>& start, Clock::time_point& stop,
         std::atomic<int>& registered, Tally& tally) {
  Connection connection(port);
  for (const Installation& i : mine)
    if (connection.IsOpen() && connection.Get("/rummy/register?v=3&clid=" + std::to_string(i.client) +
                                            "&key=" + Hex(i.key.data(), i.key.size())) == 200)
      ++registered;
  while (!start.load()) std::this_thread::yield();
  std::mt19937 random(static_cast<uint32_t>(mine.empty() ? 0 : mine.front().client));
  std::uniform_int_distribution<int> points(0, 1000000);
  // Takes the installations in turn. With more connections than installations some shares are
  // empty; the check keeps the body and the modulo by zero from running.
  for (size_t next = 0; !mine.empty() && Clock::now() < stop; next = (next + 1) % mine.size()) {
    if (!connection.IsOpen()) {
      connection.Open(port);
      if (!connection.IsOpen()) {
        ++tally.failed;
        continue;
      }
    }
    // A reference, so that the raised sequence lasts until this installation's next turn.
    Installation& i = mine[next];
    const int p = points(random);
    // The proof is computed over the same client, points and sequence that go into the address
    // below. A number is used up even when its request fails.
    const zolb::core::Digest256 mac = zolb::core::RankReportProof(i.key, i.client, p, ++i.sequence);
    const std::string target = "/rummy/score?v=3&clid=" + std::to_string(i.client) + "&p=" + std::to_string(p) +
                               "&seq=" + std::to_string(i.sequence) + "&mac=" + Hex(mac.data(), mac.size());
    // Only the request and its answer are timed, not the reconnect or the proof. Failed requests
    // leave a time too.
    const auto sent = Clock::now();
    const int status = connection.Get(target);
    tally.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    ++tally.requests;
    if (status == 0) ++tally.failed;
    else if (status != 200) ++tally.refused;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: rank_proven_load PORT FIRST_CLIENT INSTALLATIONS CONNECTIONS SECONDS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int64_t first = std::atoll(argv[2]), count = std::atoll(argv[3]);
  // At least one, since the count is the divisor that deals out the installations.
  const int connections = std::max(1, std::atoi(argv[4]));
  const double seconds = std::atof(argv[5]);

  std::random_device systemRandom;
  std::vector<std::vector<Installation>> shares(connections);
  for (int64_t n = 0; n < count; ++n) {
    Installation i{first + n, {}};
    for (uint8_t& byte : i.key) byte = static_cast<uint8_t>(systemRandom());
    // With 3 connections, installations 0, 3 and 6 go to the first one.
    shares[n % connections].push_back(i);
  }
  std::atomic<bool> start{false};
  std::atomic<int> registered{0};
  Clock::time_point stop;
  std::vector<Tally> tallies(connections);
  std::vector<std::thread> threads;
  // std::thread copies its arguments, hence the std::ref wrappers. The vectors keep their size
  // from here on, so the references stay valid.
  for (int c = 0; c < connections; ++c)
    threads.emplace_back(Run, port, std::ref(shares[c]), std::cref(start), std::ref(stop), std::ref(registered),
                         std::ref(tallies[c]));
  while (registered.load() < count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::all_of(threads.begin(), threads.end(), [](const std::thread& t) { return !t.joinable(); })) break;
  }
  const auto began = Clock::now();
  // The cast allows fractions of a second. This has to be set before `start` releases the threads.
  stop = began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  start = true;
  for (std::thread& t : threads) t.join();
  // Taken after the joins, so it includes requests still under way at `stop`, and the rate is
  // divided by the time really spent.
  const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();

  Tally all;
  for (Tally& t : tallies) {
    all.requests += t.requests, all.refused += t.refused, all.failed += t.failed;
    all.milliseconds.insert(all.milliseconds.end(), t.milliseconds.begin(), t.milliseconds.end());
  }
  std::sort(all.milliseconds.begin(), all.milliseconds.end());
  auto at = [&all](double share) {
    // Needs the sorted times and rounds the index down: of 1000 times, 0.99 picks index 989.
    return all.milliseconds.empty() ? 0.0 : all.milliseconds[static_cast<size_t>(share * (all.milliseconds.size() - 1))];
  };
  std::printf("rank-bench: requests %lld, non-2xx %lld, socket errors %lld, p50 %.2f ms, p99 %.2f ms, max %.2f ms"
              " (%d of %lld installations registered)\n",
              static_cast<long long>(all.requests), static_cast<long long>(all.refused),
              static_cast<long long>(all.failed), at(0.5), at(0.99), all.milliseconds.empty() ? 0.0 : all.milliseconds.back(),
              registered.load(), static_cast<long long>(count));
  std::printf("Requests/sec: %.2f\n", all.requests / elapsed);
  return 0;
}
