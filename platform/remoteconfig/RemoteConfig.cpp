/*
 * Serves configuration values by key from an activated remote document, falling back to a defaults
 * file among the assets. FetchAsync only stages values, from the cache or the network; they take
 * effect when ActivateFetched swaps them in. The mutex guards the staged, active and default
 * values, while the request and its pending completion are handled without it.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Http.h"
#include "platform/engine/Json.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/ThreadPool.h"

namespace remoteconfig {
namespace {

using zolb::core::Log;

std::string UrlFromSetting() {
  // getenv returns null for an unset variable, which must not reach the std::string constructor.
  const char* url = std::getenv(RemoteConfig::kUrlSetting);
  return url ? url : "";
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  // For " 42\n" first is 1 and the last kept index is 2, so the length is 2 - 1 + 1 = 2.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<RemoteConfig::Values> ParseDocument(const std::string& text) {
  // The last argument turns exceptions off; malformed text comes back as a discarded value.
  const auto json = engine::Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  RemoteConfig::Values values;
  // Strings are stored without their quotes, anything else as its JSON text: 5 becomes "5" and
  // true becomes "true".
  for (const auto& [key, value] : json.items()) values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return values;
}

RemoteConfig::RemoteConfig() : url_(UrlFromSetting()), wallClock_([] { return std::chrono::system_clock::now(); }) {}

RemoteConfig::~RemoteConfig() { AbandonRequest(); }

void RemoteConfig::AbandonRequest() {
  if (!request_) return;
  // The request may still finish; its completion must not reach this client any more.
  request_->onComplete = nullptr;
  request_->Abandon();
  request_.reset();
}

RemoteConfig& RemoteConfig::Instance() {
  static RemoteConfig config;
  return config;
}

// Allows one request at a time. Without a request under way it tries, in order, an empty address,
// a fresh enough cache and the network; whichever applies, the outcome goes through Finish.
void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, Completion completion) {
  if (request_) {
    Finish(std::move(completion), {FetchStatus::Faulted, "A fetch of the remote config is already under way"});
    return;
  }
  if (url_.empty()) {
    // Nothing to fetch from: the defaults stay in force, which is a successful fetch offline.
    Fetched({});
    Finish(std::move(completion), {});
    return;
  }
  if (auto cached = CachedValues(cacheExpiration)) {
    Fetched(std::move(*cached));
    Finish(std::move(completion), {});
    return;
  }
  pending_ = std::move(completion);
  request_ = engine::HttpRequest::Get(url_);
  request_->onComplete = [this](engine::HttpRequest& request) {
    // Released first so that a new fetch is possible again. The code below uses the parameter, so
    // the request needs another owner during this call.
    request_.reset();
    FetchResult result;
    if (!request.error().empty()) {
      result = {FetchStatus::Faulted, "Remote config fetch failed: " + request.error()};
    } else if (auto values = ParseDocument(request.text())) {
      // Only a document that parsed is cached, so a bad answer leaves the earlier cache in place.
      StoreCache(request.text());
      Fetched(std::move(*values));
    } else {
      result = {FetchStatus::Faulted, "Remote config document is not a JSON object"};
    }
    Finish(std::move(pending_), std::move(result));
  };
  request_->Send();
}

// The waiting completion is told of the cancellation, unlike in Reset, which drops it uncalled.
void RemoteConfig::CancelFetch() {
  if (!request_) return;
  AbandonRequest();
  Finish(std::move(pending_), {FetchStatus::Cancelled, "Remote config fetch cancelled"});
}

// The completion is handed to the shared thread pool instead of being called here, so it must not
// count on running in the caller's thread. An empty one is skipped.
void RemoteConfig::Finish(Completion completion, FetchResult result) {
  if (!completion) return;
  engine::ThreadPool::Shared().Run(
      [completion = std::move(completion), result = std::move(result)] { completion(result); });
}

void RemoteConfig::Fetched(Values values) {
  std::lock_guard lock(mutex_);
  fetched_ = std::move(values);
}

// Replaces the whole active set, so a key absent from the new document falls back to its default.
// A second call without another fetch returns false.
bool RemoteConfig::ActivateFetched() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

// An active value wins even when it is an empty string; a key found nowhere also gives an empty
// string.
std::string RemoteConfig::GetString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  const Values& defaults = Defaults();
  auto it = defaults.find(key);
  return it == defaults.end() ? "" : it->second;
}

int64_t RemoteConfig::GetLong(const std::string& key) const {
  const std::string text = Trim(GetString(key));
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be a number: "12" gives 12, while "12abc", "1.5", an empty text
  // and a value beyond 64 bits give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void RemoteConfig::Reset() {
  AbandonRequest();
  pending_ = nullptr;
  std::lock_guard lock(mutex_);
  fetched_.reset();
  active_.clear();
  defaults_.reset();
}

// Reads the file on first use and writes defaults_, so the caller must hold the mutex. A failed
// read is kept as an empty set, which limits the warning to once until Reset.
const RemoteConfig::Values& RemoteConfig::Defaults() const {
  if (defaults_) return *defaults_;
  const std::string path = engine::Resources::AssetsDirectory() + "/" + kDefaultsAsset;
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  auto values = file ? ParseDocument(text.str()) : std::nullopt;
  if (!values) Log::Warning(std::string("Remote config defaults cannot be read: ") + kDefaultsAsset);
  defaults_ = values.value_or(Values{});
  return *defaults_;
}

std::optional<RemoteConfig::Values> RemoteConfig::CachedValues(std::chrono::seconds cacheExpiration) {
  using engine::PlayerPrefs;
  // A document fetched from a different address is not reused.
  if (!PlayerPrefs::HasKey(kCachedDocumentKey) || PlayerPrefs::GetString(kCachedUrlKey) != url_) return std::nullopt;
  int64_t fetchedAt = 0;
  const std::string time = PlayerPrefs::GetString(kCachedTimeKey);
  if (std::from_chars(time.data(), time.data() + time.size(), fetchedAt).ec != std::errc()) return std::nullopt;
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(wallClock_().time_since_epoch()).count() - fetchedAt;
  // A fetch time in the future (the clock was set back) does not count as fresh.
  if (age < 0 || age >= cacheExpiration.count()) return std::nullopt;
  return ParseDocument(PlayerPrefs::GetString(kCachedDocumentKey));
}

void RemoteConfig::StoreCache(const std::string& document) {
  using engine::PlayerPrefs;
  // Seconds of the wall clock since its epoch, so that a later run can compare them with its own
  // time.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(wallClock_().time_since_epoch()).count();
  PlayerPrefs::SetString(kCachedDocumentKey, document);
  PlayerPrefs::SetString(kCachedUrlKey, url_);
  PlayerPrefs::SetString(kCachedTimeKey, std::to_string(now));
}

}  // namespace remoteconfig
