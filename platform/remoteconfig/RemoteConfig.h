// The remote configuration client: a JSON document of key/value pairs fetched over HTTP from a
// URL that is a setting. Fetched values wait until they are activated; reads see the active
// values, else the built-in defaults from the assets, else empty text. A successful fetch is
// kept in the preference store with its time, so a fetch within the cache expiration of the
// last one, also in a later run, is served from that copy without a request. A fetch reports
// its end (completed, faulted or cancelled) on a worker thread, as the SDKs it stands in for do.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class HttpRequest;
}

namespace remoteconfig {

enum class FetchStatus { Completed, Faulted, Cancelled };

struct FetchResult {
  FetchStatus status = FetchStatus::Completed;
  std::string error;  // why a fetch faulted or was cancelled; empty when it completed
  bool IsCompleted() const { return status == FetchStatus::Completed; }
  bool IsFaulted() const { return status == FetchStatus::Faulted; }
  bool IsCanceled() const { return status == FetchStatus::Cancelled; }
};

class RemoteConfig {
 public:
  using Values = std::map<std::string, std::string>;
  using Completion = std::function<void(const FetchResult&)>;
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // Preference keys of the cached fetch.
  static constexpr const char* kCachedDocumentKey = "RemoteConfig.document";
  static constexpr const char* kCachedTimeKey = "RemoteConfig.fetchTime";
  static constexpr const char* kCachedUrlKey = "RemoteConfig.url";
  // The environment setting with the document's URL; unset or empty fetches nothing and
  // leaves the built-in defaults in force.
  static constexpr const char* kUrlSetting = "RUMMY_REMOTE_CONFIG_URL";
  // The built-in defaults, relative to the assets folder.
  static constexpr const char* kDefaultsAsset = "remoteconfig/defaults.json";

  RemoteConfig();
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // The client of the application.
  static RemoteConfig& Instance();

  // Main thread, before a fetch.
  void SetUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }
  // Cache ages are measured with this clock (the system clock unless a test sets another).
  void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // Main thread. Starts a fetch; `completion` runs once on a worker thread.
  void FetchAsync(std::chrono::seconds cacheExpiration, Completion completion);
  // Main thread. Ends a fetch under way; its completion reports cancelled.
  void CancelFetch();

  // Any thread. Makes the fetched values the active ones; false when nothing new was fetched.
  bool ActivateFetched();
  // Any thread. The active value, else the default, else empty text.
  std::string GetString(const std::string& key) const;
  // Any thread. The value read as a decimal 64-bit integer; 0 when it is none.
  int64_t GetLong(const std::string& key) const;

  // Forgets fetched and active values and the defaults (read again on next use); for
  // programs that start the client anew.
  void Reset();

 private:
  void AbandonRequest();
  void Finish(Completion completion, FetchResult result);
  void Fetched(Values values);
  const Values& Defaults() const;  // under mutex_
  std::optional<Values> CachedValues(std::chrono::seconds cacheExpiration);
  void StoreCache(const std::string& document);

  std::string url_;
  WallClock wallClock_;
  std::shared_ptr<engine::HttpRequest> request_;  // the fetch under way, main thread only
  Completion pending_;

  mutable std::mutex mutex_;
  std::optional<Values> fetched_;
  Values active_;
  mutable std::optional<Values> defaults_;
};

// The values of a JSON object document as texts: strings as they are, other values as their
// compact JSON. None when the text is not a JSON object.
std::optional<RemoteConfig::Values> ParseDocument(const std::string& text);

}  // namespace remoteconfig
