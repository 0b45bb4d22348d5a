#include "menus/records/GlobalPlayerRankController.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <random>

#include "core/Log.h"
#include "menus/I18nText.h"
#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/HeldDeals.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"

namespace v2::scripts {

using zolb::core::Log;

int GlobalPlayerRankController::PlayerPoints() { return engine::PlayerPrefs::GetInt(PLAYER_POINTS_KEY, 0); }

void GlobalPlayerRankController::SetPlayerPoints(int points) {
  engine::PlayerPrefs::SetInt(PLAYER_POINTS_KEY, points);
}

int GlobalPlayerRankController::ClientId() {
  const int stored = engine::PlayerPrefs::GetInt(CLIENT_ID_KEY, 0);
  if (stored != 0) return stored;
  // The system's random source: installations started in the same instant must not share a
  // number, as a clock-seeded generator would give them.
  std::random_device systemRandom;
  std::uniform_int_distribution<int> draw(0, 2147483646);
  const int id = draw(systemRandom);
  engine::PlayerPrefs::SetInt(CLIENT_ID_KEY, id);  // a 0 counts as none: drawn again next time
  return id;
}

std::string GlobalPlayerRankController::DefaultServletUrl() {
  const char* configured = std::getenv("RUMMY_RANK_URL");
  return configured != nullptr && *configured != '\0' ? configured : DEFAULT_SERVLET_URL;
}

bool GlobalPlayerRankController::HasClientKey() {
  zolb::core::RankKey key;
  return zolb::core::FromHex(engine::PlayerPrefs::GetString(CLIENT_KEY_KEY), key.data(), key.size());
}

zolb::core::RankKey GlobalPlayerRankController::ClientKey() {
  zolb::core::RankKey key;
  if (zolb::core::FromHex(engine::PlayerPrefs::GetString(CLIENT_KEY_KEY), key.data(), key.size())) return key;
  std::random_device systemRandom;
  for (uint8_t& byte : key) byte = static_cast<uint8_t>(systemRandom());
  engine::PlayerPrefs::SetString(CLIENT_KEY_KEY, zolb::core::ToHex(key.data(), key.size()));
  return key;
}

void GlobalPlayerRankController::ForgetIdentity() {
  engine::PlayerPrefs::DeleteKey(CLIENT_ID_KEY);
  engine::PlayerPrefs::DeleteKey(CLIENT_KEY_KEY);
  rummy::HeldDeals::Forget();  // handed out to the number given up
}

int GlobalPlayerRankController::NextReportNumber() {
  // At least the seconds since 2025 began, so that preferences restored from an older copy
  // still send numbers above those the service has taken (a game reports far less than once a
  // second).
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() -
                                                                        std::chrono::sys_days{std::chrono::January / 1 / 2025});
  const int floor = static_cast<int>(std::clamp<int64_t>(seconds.count(), 0, 2000000000));
  const int number = std::max(engine::PlayerPrefs::GetInt(REPORT_NUMBER_KEY, 0) + 1, floor);
  engine::PlayerPrefs::SetInt(REPORT_NUMBER_KEY, number);
  return number;
}

std::string GlobalPlayerRankController::RequestUrl() const {
  const int client = ClientId();
  const int points = PlayerPoints();
  const int number = NextReportNumber();
  const zolb::core::Digest256 proof = zolb::core::RankReportProof(ClientKey(), client, points, number);
  return servletUrl + "/score?v=3&clid=" + std::to_string(client) + "&p=" + std::to_string(points) +
         "&seq=" + std::to_string(number) + "&mac=" + zolb::core::ToHex(proof.data(), proof.size());
}

std::string GlobalPlayerRankController::GameUrl(const std::string& record) const {
  const int client = ClientId();
  const int number = NextReportNumber();
  const zolb::core::Digest256 proof =
      zolb::core::RankGameProof(ClientKey(), client, number, zolb::core::Sha256::Of(record));
  return servletUrl + "/game?v=4&clid=" + std::to_string(client) + "&seq=" + std::to_string(number) +
         "&mac=" + zolb::core::ToHex(proof.data(), proof.size());
}

namespace {

std::string DigestOf(const std::string& record) {
  const zolb::core::Digest256 digest = zolb::core::Sha256::Of(record);
  return zolb::core::ToHex(digest.data(), digest.size());
}

}  // namespace

std::vector<std::string> GlobalPlayerRankController::UnsentRecords() {
  std::vector<std::string> records = rummy::GameRecordStore::Finished();
  // The last one answered is gone from the kept records when more games than they hold were
  // played since: then every kept one is newer.
  const std::string sent = engine::PlayerPrefs::GetString(RECORDS_SENT_KEY);
  const auto last = std::find_if(records.begin(), records.end(), [&sent](const std::string& r) { return DigestOf(r) == sent; });
  if (last != records.end()) records.erase(records.begin(), last + 1);
  return records;
}

std::string GlobalPlayerRankController::RegistrationUrl() const {
  const int client = ClientId();
  const zolb::core::RankKey key = ClientKey();
  return servletUrl + "/register?v=3&clid=" + std::to_string(client) + "&key=" + zolb::core::ToHex(key.data(), key.size());
}

void GlobalPlayerRankController::Start() {
  if (connectionNotice) connectionNotice->object().SetActive(false);
  if (playerPoints) playerPoints->text = std::to_string(PlayerPoints());
  StartCoroutine(RequestRank());
}

std::shared_ptr<engine::HttpRequest> GlobalPlayerRankController::Send(const std::string& url) {
  auto request = engine::HttpRequest::Get(url);
  request->Send();
  return request;
}

engine::Routine GlobalPlayerRankController::RequestRank() {
  std::shared_ptr<engine::HttpRequest> report;
  if (HasClientKey()) {
    report = Send(RequestUrl());
    co_await engine::WaitForCompletion(report);
  }
  if (!report || report->responseCode() == 401) {
    // A key made now, or one the service does not know (it lost it): register it, then report.
    auto registration = Send(RegistrationUrl());
    co_await engine::WaitForCompletion(registration);
    if (registration->responseCode() == 409) {
      Log::Warning("World rank: the client number belongs to another installation; taking a new one");
      ForgetIdentity();
      registration = Send(RegistrationUrl());
      co_await engine::WaitForCompletion(registration);
    }
    if (registration->responseCode() != 200) {
      ShowFailure(*registration);
      co_return;
    }
    report = Send(RequestUrl());
    co_await engine::WaitForCompletion(report);
  }
  // Once a game of this installation has been ranked, its points are its games' and the
  // service refuses score reports: the place then comes with the answers to the games sent.
  const bool rankedByGames = report->responseCode() == 403 && report->text().find(POINTS_FROM_GAMES) != std::string::npos;
  if (rankedByGames) {
    Log::Info(RANKED_BY_GAMES_LOG);
  } else {
    if (report->isNetworkError() || report->isHttpError()) {
      ShowFailure(*report);
      co_return;
    }
    if (!ShowResult(report->text())) {
      ShowNotice(NO_CONNECTION_KEY);
      co_return;
    }
  }

  for (const std::string& record : UnsentRecords()) {
    auto sent = engine::HttpRequest::Post(GameUrl(record), record);
    sent->Send();
    co_await engine::WaitForCompletion(sent);
    const long status = sent->responseCode();
    if (status == 0 || status == 429 || status >= 500) {
      // Kept, with the later ones, for the next start.
      Log::Warning("World rank: a finished game cannot be sent now: " + (status == 0 ? sent->error() : "HTTP " + std::to_string(status)));
      co_return;
    }
    engine::PlayerPrefs::SetString(RECORDS_SENT_KEY, DigestOf(record));
    if (status != 200) {
      Log::Warning("World rank did not accept a finished game: HTTP " + std::to_string(status) + " " + sent->text());
      ShowNotice(GAME_REFUSED_KEY);
    } else if (sent->text().find("\"place\"") != std::string::npos) {
      ShowResult(sent->text());  // a ranked game: the place it reached
    }
  }

  // The games sent have used up their deals at the service, which now hands out the rest.
  auto deals = Send(DealsUrl());
  co_await engine::WaitForCompletion(deals);
  TakeDeals(*deals);
}

bool GlobalPlayerRankController::ShowResult(const std::string& answer) {
  Result_v2 result;
  try {
    result = engine::JsonUtility::FromJson<Result_v2>(answer);
  } catch (const engine::JsonError& e) {
    Log::Warning(std::string("World rank answer unreadable: ") + e.what());
    return false;
  }
  Log::Info(answer);
  if (worldRankPlace) worldRankPlace->text = std::to_string(result.place + 1);
  if (pointsUntilLevelUp) pointsUntilLevelUp->text = std::to_string(result.pointsForUpgrade);
  if (overallPlayers) overallPlayers->text = std::to_string(result.overallPlaces);
  // A ranked game's answer names the installation's points at the service, which its place
  // comes from (the games it replayed, not every round played here).
  const nlohmann::json body = nlohmann::json::parse(answer, nullptr, false);
  if (playerPoints && body.is_object() && body.contains("points") && body["points"].is_number_integer())
    playerPoints->text = std::to_string(body["points"].get<int64_t>());
  return true;
}

std::string GlobalPlayerRankController::DealsUrl() const {
  const int client = ClientId();
  const int nonce = NextReportNumber();  // any number above 0; a fresh one keeps copies apart
  const zolb::core::Digest256 proof = zolb::core::RankDealsProof(ClientKey(), client, nonce);
  return servletUrl + "/deals?v=4&clid=" + std::to_string(client) + "&nonce=" + std::to_string(nonce) +
         "&mac=" + zolb::core::ToHex(proof.data(), proof.size());
}

void GlobalPlayerRankController::TakeDeals(const engine::HttpRequest& answer) {
  if (answer.responseCode() != 200) {
    // Games are then dealt on the device until deals come (the deals held stay).
    Log::Warning("World rank hands out no deals now: " +
                 (answer.responseCode() == 0 ? answer.error() : "HTTP " + std::to_string(answer.responseCode())));
    return;
  }
  const nlohmann::json body = nlohmann::json::parse(answer.text(), nullptr, false);
  if (!body.is_object() || !body.contains("deals") || !body["deals"].is_array()) {
    Log::Warning("World rank: the deals answer cannot be read");
    return;
  }
  std::vector<std::string> deals;
  for (const auto& deal : body["deals"]) deals.push_back(deal.is_string() ? deal.get<std::string>() : "");
  rummy::HeldDeals::HandedOut(deals);
}

// 403: the service refused the proof or the report number. 400, 401 and 409: it could not check
// the report (a service that does not speak the proof, or a key it does not take). Anything
// else: no usable answer.
void GlobalPlayerRankController::ShowFailure(const engine::HttpRequest& request) {
  const long status = request.responseCode();
  const std::string what = status == 0 ? request.error() : "HTTP " + std::to_string(status);
  if (status == 403) {
    Log::Warning("World rank refused the report: " + what);
    ShowNotice(REFUSED_KEY);
  } else if (status == 400 || status == 401 || status == 409) {
    Log::Warning("World rank could not verify the report: " + what);
    ShowNotice(UNVERIFIED_KEY);
  } else {
    Log::Warning("World rank request failed: " + what);
    ShowNotice(NO_CONNECTION_KEY);
  }
}

void GlobalPlayerRankController::ShowNotice(const char* key) {
  if (!connectionNotice) return;
  connectionNotice->text = I18nText::GetI18nString(key);
  connectionNotice->object().SetActive(true);
}

}  // namespace v2::scripts
