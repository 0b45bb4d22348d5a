#include "menus/records/GlobalPlayerRankController.h"

#include <cstdlib>
#include <random>

#include "core/Log.h"
#include "menus/I18nText.h"
#include "platform/engine/Http.h"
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

std::string GlobalPlayerRankController::RequestUrl() const {
  const int client = ClientId();
  return servletUrl + "/score?v=2&clid=" + std::to_string(client) + "&p=" + std::to_string(PlayerPoints());
}

void GlobalPlayerRankController::Start() {
  if (connectionNotice) connectionNotice->object().SetActive(false);
  if (playerPoints) playerPoints->text = std::to_string(PlayerPoints());
  StartCoroutine(RequestRank());
}

engine::Routine GlobalPlayerRankController::RequestRank() {
  auto request = engine::HttpRequest::Get(RequestUrl());
  request->Send();
  co_await engine::WaitForCompletion(request);
  if (request->isNetworkError() || request->isHttpError()) {
    Log::Warning("World rank request failed: " +
                 (request->isHttpError() ? "HTTP " + std::to_string(request->responseCode()) : request->error()));
    ShowNoConnection();
    co_return;
  }
  Result_v2 result;
  try {
    result = engine::JsonUtility::FromJson<Result_v2>(request->text());
  } catch (const engine::JsonError& e) {
    Log::Warning(std::string("World rank answer unreadable: ") + e.what());
    ShowNoConnection();
    co_return;
  }
  Log::Info(request->text());
  if (worldRankPlace) worldRankPlace->text = std::to_string(result.place + 1);
  if (pointsUntilLevelUp) pointsUntilLevelUp->text = std::to_string(result.pointsForUpgrade);
  if (overallPlayers) overallPlayers->text = std::to_string(result.overallPlaces);
}

void GlobalPlayerRankController::ShowNoConnection() {
  if (!connectionNotice) return;
  connectionNotice->text = I18nText::GetI18nString(NO_CONNECTION_KEY);
  connectionNotice->object().SetActive(true);
}

}  // namespace v2::scripts
