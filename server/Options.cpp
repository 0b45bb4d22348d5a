/*
 * Turns the command lines of the ranking server and its seeding tool into option structures, and
 * holds the help text of both. Each parser walks the arguments once with a Reader: Next moves to
 * an option, and Value, Number or Seconds consume the argument after it. ReadStore handles the
 * storage options for both programs, and CheckStore judges their combination after the last
 * argument. Refused input is thrown as std::invalid_argument with a message naming the option, so
 * a half-read command is not returned.
 */
#include "server/Options.h"

#include <charconv>
#include <stdexcept>

namespace rummy::rank {

// Option names and defaults are typed by hand here; nothing derives them from the parser, so a new
// option or a changed default has to be written in this text too.
const char* const SERVER_USAGE =
    "Usage: rummy-rank-server [--port=N] [--base=PATH] [--db=FILE | --redis=HOST:PORT]\n"
    "                         [--listen=ADDRESS]... [OPTION]...\n"
    "Answers an installation's proven report, GET <base>/score?v=3&clid=<client>&p=<points>\n"
    "&seq=<n>&mac=<proof>, with its world rank; <base>/register binds its key to its number.\n"
    "Replays the record of a finished game, POST <base>/game?v=4&clid=<client>&seq=<n>&mac=<proof>,\n"
    "and ranks an installation by the sum of its games of deals from <base>/deals.\n"
    "\n"
    "  --port N              TCP port (default 8091; 0 picks a free one)\n"
    "  --base PATH           base path of the service (default /rummy)\n"
    "  --listen ADDRESS      address to listen on, repeatable (default: 127.0.0.1 and ::1;\n"
    "                        0.0.0.0 and :: for every interface)\n"
    "  --db FILE             SQLite file (default $XDG_DATA_HOME/rummy/rank-server.sqlite3)\n"
    "  --redis HOST:PORT     rank in a Redis sorted set shared by several servers instead\n"
    "  --redis-key KEY       the sorted set's key (default rummy:rank)\n"
    "  --redis-connections N connections to Redis (default 4)\n"
    "  --threads N           event-loop threads (default: up to 4)\n"
    "  --max-connections N   open connections at most (default 1024); from 7/8 of them on,\n"
    "                        idle connections are closed after 1 second\n"
    "  --max-connections-per-address N\n"
    "                        open connections of one client address at most (default 64;\n"
    "                        an IPv6 address counts by its /64 prefix; 0: no bound)\n"
    "  --requests-per-second N\n"
    "                        requests of one client address per second at most, as many at\n"
    "                        once (default 100; 0: no bound)\n"
    "  --reports-per-minute N\n"
    "                        reports of one installation per minute at most, as many at once\n"
    "                        (default 60; 0: no bound); beyond a bound the answer is 429 with\n"
    "                        Retry-After. Behind a proxy every client has its address: limit there.\n"
    "                        A game counts as a report once its proof holds\n"
    "  --max-record-bytes N  a game's record at most (default 1048576); larger ones get 413\n"
    "  --replay-threads N    threads that replay the games' records (default: up to 8)\n"
    "  --max-queued-replays N\n"
    "                        games waiting for a replay or being replayed at most (default\n"
    "                        256; beyond it 503 with Retry-After; 0: no bound)\n"
    "  --replays-per-installation N\n"
    "                        of them of one installation at most (default 2; beyond it 429\n"
    "                        with Retry-After; 0: no bound). A game's proof is checked first\n"
    "  --max-head-bytes N    request line and headers at most (default 8192)\n"
    "  --idle-timeout S      seconds a connection may stay idle (default 10)\n"
    "  --request-timeout S   seconds to send a complete request head (default 5)\n"
    "  --write-timeout S     seconds a client may stall reading an answer (default 5)\n"
    "  --log-requests        one log line per request (off by default)\n"
    "  --accept-plain-reports  also take reports without proof (v=2) from old clients, for\n"
    "                        numbers without a key: anyone may then write any such number\n"
    "  --web DIR             also serve the files of the game's web page from DIR (read-only),\n"
    "                        so that the page and the world rank share one address; X.br or\n"
    "                        X.gz beside X is sent to clients that take it, names with a\n"
    "                        content hash (name.1a2b3c4d.js) are cached for good, others are\n"
    "                        revalidated; dotfiles and hidden folders are not served\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "A value follows its option after \"=\" or as the next argument: --port=8091 or --port 8091.\n"
    "\n"
    "Environment:\n"
    "  RUMMY_REDIS_PASSWORD  the password of the Redis server, if it asks for one\n"
    "  XDG_DATA_HOME         base folder of the default SQLite file (absolute paths only;\n"
    "                        default ~/.local/share)\n"
    "Files:\n"
    "  $XDG_DATA_HOME/rummy/rank-server.sqlite3  the ranking, unless --db or --redis names another\n";

const char* const SEED_USAGE =
    "Usage: rummy-rank-seed [--count=N] [--db=FILE | --redis=HOST:PORT [--redis-key=KEY]]\n"
    "                       [--seed=S] [--max-points=P]\n"
    "Replaces the ranking by N installations (client numbers 1..N) with pseudo-random points\n"
    "from 0 to P (default 1000000), for benchmarks. Not while a server uses the file.\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "The environment and the default file are those of rummy-rank-server (see its --help).\n";

namespace {

// A cursor over the arguments with a single position. It does not split at "=", so a name and its
// value must arrive as separate arguments: "--port=8091" in one piece would not match "--port". It
// holds a reference, so the vector must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}
  // Must be called before the first Name: at_ starts at the largest size_t, and the first
  // increment wraps it to 0. An empty list ends at once, as 0 < 0 is false.
  bool Next() { return ++at_ < arguments_.size(); }
  const std::string& Name() const { return arguments_[at_]; }
  // Steps onto the value, so the following Next reaches the option after it. The argument is taken
  // as it stands, even with a leading dash.
  std::string Value() {
    if (at_ + 1 >= arguments_.size()) throw std::invalid_argument(Name() + " needs a value");
    return arguments_[++at_];
  }
  int64_t Number(int64_t low, int64_t high) {
    // Copied before Value moves the position; afterwards Name() would return the value, and the
    // message would show that instead of the option.
    const std::string name = Name();
    const std::string text = Value();
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or "+", and stops at the x of "80x", which the end check
    // refuses. For --port, "70000" parses but lies above 65535.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
      throw std::invalid_argument(name + " needs a whole number from " + std::to_string(low) + " to " +
                                  std::to_string(high));
    return value;
  }
  double Seconds() {
    const std::string name = Name();
    const std::string text = Value();
    size_t used = 0;
    // When stod throws, for text without a number or one out of range, value stays -1 and the
    // check below refuses it.
    double value = -1;
    try {
      value = std::stod(text, &used);
    } catch (...) {
    }
    // `used` catches a tail: in "5s" stod reads 1 of 2 characters. Written as !(value > 0), the
    // test also refuses NaN, and the bound of 86400, one day, refuses infinity. Fractions such as
    // 0.5 pass.
    if (used != text.size() || !(value > 0) || value > 86400)
      throw std::invalid_argument(name + " needs seconds, more than 0");
    return value;
  }

 private:
  const std::vector<std::string>& arguments_;
  size_t at_ = static_cast<size_t>(-1);
};

// Returns false without consuming anything when the option is not a storage one, so the caller can
// try its own names at the same position.
bool ReadStore(Reader& read, StoreChoice& store) {
  const std::string& name = read.Name();
  if (name == "--db") {
    store.db = read.Value();
  } else if (name == "--redis") {
    store.redis = true;
    if (!ParseRedisAddress(read.Value(), store.redisAddress))
      throw std::invalid_argument("--redis needs HOST:PORT");
  } else if (name == "--redis-key") {
    // Sets the key alone; without --redis, store.redis stays as it was.
    store.redisAddress.key = read.Value();
    if (store.redisAddress.key.empty()) throw std::invalid_argument("--redis-key needs a key");
  } else if (name == "--redis-connections") {
    store.redisConnections = static_cast<int>(read.Number(1, 64));
  } else {
    return false;
  }
  return true;
}

// Has to run after the loop, because the two options may come in either order and the conflict
// shows only once both are read.
void CheckStore(const StoreChoice& store) {
  if (store.redis && !store.db.empty()) throw std::invalid_argument("--db and --redis exclude each other");
}

}  // namespace

ServerCommand ParseServerCommand(const std::vector<std::string>& arguments) {
  ServerCommand command;
  ServerOptions& o = command.server;
  Reader read(arguments);
  // Reading goes on after --help, so an unknown option behind it still throws. A repeated option
  // overwrites its earlier value, except --listen, which collects. When ReadStore returns true it
  // has consumed the option, hence its empty branch.
  while (read.Next()) {
    const std::string name = read.Name();
    if (name == "--help" || name == "-h") {
      command.help = true;
    } else if (ReadStore(read, command.store)) {
    } else if (name == "--port") {
      o.port = static_cast<int>(read.Number(0, 65535));
    } else if (name == "--base") {
      o.base = read.Value();
      // In a request target "?" and "#" end the path, and a space ends the target itself, so a
      // base holding one could not match a request's path.
      if (o.base.find_first_of("?# ") != std::string::npos) throw std::invalid_argument("--base needs a path");
    } else if (name == "--listen") {
      o.listen.push_back(read.Value());
    } else if (name == "--threads") {
      o.threads = static_cast<int>(read.Number(1, 64));
    } else if (name == "--max-connections") {
      o.maxConnections = static_cast<int>(read.Number(1, 1000000));
    } else if (name == "--max-connections-per-address") {
      // The limits per address, per installation and on queued replays accept 0, which the help
      // text gives as "no bound"; thread and total connection counts start at 1.
      o.limits.connectionsPerAddress = static_cast<int>(read.Number(0, 1000000));
    } else if (name == "--requests-per-second") {
      o.limits.requestsPerSecond = static_cast<double>(read.Number(0, 100000000));
    } else if (name == "--reports-per-minute") {
      o.limits.reportsPerMinute = static_cast<double>(read.Number(0, 100000000));
    } else if (name == "--max-record-bytes") {
      // From 1 KiB to 1 GiB; 1 << 30 is the largest power of two a 32-bit int holds.
      o.maxRecordBytes = static_cast<size_t>(read.Number(1024, 1 << 30));
    } else if (name == "--replay-threads") {
      o.replayThreads = static_cast<int>(read.Number(1, 256));
    } else if (name == "--max-queued-replays") {
      o.replayLimits.total = static_cast<int>(read.Number(0, 1000000));
    } else if (name == "--replays-per-installation") {
      o.replayLimits.perInstallation = static_cast<int>(read.Number(0, 1000000));
    } else if (name == "--max-head-bytes") {
      o.maxHeadBytes = static_cast<size_t>(read.Number(256, 1 << 20));
    } else if (name == "--idle-timeout") {
      // The three timeouts share Seconds, so 0 is refused and cannot serve to switch one off.
      o.idleSeconds = read.Seconds();
    } else if (name == "--request-timeout") {
      o.requestSeconds = read.Seconds();
    } else if (name == "--write-timeout") {
      o.writeSeconds = read.Seconds();
    } else if (name == "--web") {
      o.webRoot = read.Value();
      if (o.webRoot.empty()) throw std::invalid_argument("--web needs a folder");
    } else if (name == "--log-requests") {
      o.logRequests = true;
    } else if (name == "--accept-plain-reports") {
      o.acceptPlainReports = true;
    } else {
      throw std::invalid_argument("unknown option " + name);
    }
  }
  CheckStore(command.store);
  return command;
}

// The same walk as ParseServerCommand with the seeder's own names: a server option such as --port
// is refused as unknown, while the storage options, --redis-connections included, are shared.
SeedCommand ParseSeedCommand(const std::vector<std::string>& arguments) {
  SeedCommand command;
  Reader read(arguments);
  while (read.Next()) {
    const std::string name = read.Name();
    if (name == "--help" || name == "-h") {
      command.help = true;
    } else if (ReadStore(read, command.store)) {
    } else if (name == "--count") {
      // Client numbers run from 1 to this count, so its bound keeps them below MAX_CLIENT
      // (2147483646) in server/Exchange.h.
      command.count = read.Number(0, 100000000);
    } else if (name == "--seed") {
      // Number returns a signed value, so seeds end at INT64_MAX, half the range of uint64_t.
      command.seed = static_cast<uint64_t>(read.Number(0, INT64_MAX));
    } else if (name == "--max-points") {
      // The bound is the largest int32_t, so the cast loses nothing; it equals MAX_POINTS in
      // server/Exchange.h.
      command.maxPoints = static_cast<int32_t>(read.Number(0, 2147483647));
    } else {
      throw std::invalid_argument("unknown option " + name);
    }
  }
  CheckStore(command.store);
  return command;
}

}  // namespace rummy::rank
