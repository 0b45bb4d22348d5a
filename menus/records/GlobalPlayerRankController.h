// The world rank: the local player's points over all finished rounds, reported to the rank
// service whenever the view starts, and the service's answer (place, points to the next place,
// number of ranked players). The request runs on a worker thread; labels change on the main
// thread only, and only when a well-formed answer came.
//
// Each report proves that it comes from this installation (core/RankProof.h): a key made on
// first use is registered for the client number before the first report, and again when the
// service answers that it does not know it. The key stays in the preferences; it is never
// logged or shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RankProof.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Http.h"
#include "platform/engine/Json.h"

namespace v2::scripts {

struct Result_v2 {
  int64_t place = 0;
  int64_t pointsForUpgrade = 0;
  int64_t overallPlaces = 0;
};
ENGINE_JSON_FIELDS(Result_v2, place, pointsForUpgrade, overallPlaces)

class GlobalPlayerRankController : public engine::Behaviour {
 public:
  static constexpr const char* PLAYER_POINTS_KEY = "PlayerPoints";
  static constexpr const char* CLIENT_ID_KEY = "clientId";
  static constexpr const char* CLIENT_KEY_KEY = "clientKey";  // hexadecimal
  static constexpr const char* REPORT_NUMBER_KEY = "clientReportNumber";  // the last one sent
  // Where the service is unless the environment names another (RUMMY_RANK_URL).
  static constexpr const char* DEFAULT_SERVLET_URL = "http://localhost:8091/rummy";
  static constexpr const char* NO_CONNECTION_KEY = "world_rank_offline";
  static constexpr const char* REFUSED_KEY = "world_rank_refused";
  static constexpr const char* UNVERIFIED_KEY = "world_rank_unverified";

  std::string servletUrl = DefaultServletUrl();
  engine::Text* playerPoints = nullptr;
  engine::Text* worldRankPlace = nullptr;
  engine::Text* pointsUntilLevelUp = nullptr;
  engine::Text* overallPlayers = nullptr;
  // Hidden until the request fails or its answer cannot be read; then it says that there is
  // no connection to the world rank, or that the service refused or could not check the
  // report, so that the panel is not simply left blank.
  engine::Text* connectionNotice = nullptr;

  static int PlayerPoints();
  static void SetPlayerPoints(int points);
  // This installation's number, made on first use from the system's random source.
  static int ClientId();
  static std::string DefaultServletUrl();
  // The next report, with a new report number and its proof.
  std::string RequestUrl() const;
  std::string RegistrationUrl() const;

 protected:
  void Start() override;

 private:
  static bool HasClientKey();
  static zolb::core::RankKey ClientKey();  // made on first use
  // A new number and key, when the service says that the number has another installation's.
  static void ForgetIdentity();
  static std::shared_ptr<engine::HttpRequest> Send(const std::string& url);
  engine::Routine RequestRank();
  void ShowFailure(const engine::HttpRequest& request);
  void ShowNotice(const char* key);
};

}  // namespace v2::scripts
