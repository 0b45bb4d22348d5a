-- wrk script of bench/rank_server.sh: every request is a report of a random installation among
-- the seeded ones (client numbers 1..RANK_CLIENTS) with random points (0..RANK_MAX_POINTS),
-- as the game sends it: GET <base>/score?v=2&clid=<n>&p=<n>.
local clients = tonumber(os.getenv("RANK_CLIENTS") or "1000000")
local maxPoints = tonumber(os.getenv("RANK_MAX_POINTS") or "1000000")
local base = os.getenv("RANK_BASE") or "/rummy"
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
end

function init(args)
  math.randomseed(os.time() * 1000 + (id or 0))
end

function request()
  return wrk.format("GET", base .. "/score?v=2&clid=" .. math.random(1, clients) .. "&p=" .. math.random(0, maxPoints))
end

function done(summary, latency, requests)
  local errors = summary.errors
  io.write(string.format("rank-bench: requests %d, non-2xx %d, socket errors %d, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
    summary.requests, errors.status, errors.connect + errors.read + errors.write + errors.timeout,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000))
end
