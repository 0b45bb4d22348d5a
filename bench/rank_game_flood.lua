-- wrk script of bench/rank_game_flood.sh: every request is a finished game's record
-- (RANK_RECORD, a file) sent without its installation's proof, for a random client number, as
-- a sender that holds no key would flood the server: POST <base>/game?v=4&clid=<n>&seq=1&mac=0….
-- By default at the rate that one address may send (100 a second).
local base = os.getenv("RANK_BASE") or "/rummy"
local file = assert(io.open(assert(os.getenv("RANK_RECORD"), "RANK_RECORD names the record"), "rb"))
local record = file:read("*a")
file:close()
local mac = string.rep("0", 64)
-- RANK_FLOOD_RATE requests a second over RANK_FLOOD_CONNECTIONS connections (0: as fast as wrk can).
local rate = tonumber(os.getenv("RANK_FLOOD_RATE") or "100")
local pause = rate > 0 and 1000 * tonumber(os.getenv("RANK_FLOOD_CONNECTIONS") or "16") / rate or 0
local counter = 0
local threads = {}
refused, limited, other = 0, 0, 0  -- globals: thread:get reads them

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end

function delay()
  return pause
end

function response(status, headers, body)
  if status == 401 or status == 403 then
    refused = refused + 1
  elseif status == 429 then
    limited = limited + 1
  else
    other = other + 1
  end
end

function init(args)
  math.randomseed(os.time() * 1000 + (id or 0))
end

function request()
  return wrk.format("POST", base .. "/game?v=4&clid=" .. math.random(1, 2000000000) .. "&seq=1&mac=" .. mac,
    {["Content-Type"] = "application/json"}, record)
end

function done(summary, latency, requests)
  local errors = summary.errors
  local r, l, o = 0, 0, 0
  for _, thread in ipairs(threads) do
    r, l, o = r + thread:get("refused"), l + thread:get("limited"), o + thread:get("other")
  end
  io.write(string.format("rank-flood: requests %d (%.0f/s), 401/403 %d, 429 %d, other %d, socket errors %d, p99 %.2f ms\n",
    summary.requests, summary.requests / (summary.duration / 1e6), r, l, o,
    errors.connect + errors.read + errors.write + errors.timeout, latency:percentile(99) / 1000))
end
