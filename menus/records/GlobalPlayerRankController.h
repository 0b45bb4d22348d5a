// The world rank: the local player's points over all finished rounds, reported to the rank
// service whenever the view starts, and the service's answer (place, points to the next place,
// number of ranked players). The request runs on a worker thread; labels change on the main
// thread only, and only when a well-formed answer came.
//
// Each report proves that it comes from this installation (core/RankProof.h): a key made on
// first use is registered for the client number before the first report, and again when the
// service answers that it does not know it. The key stays in the preferences; it is never
// logged or shown.
//
// After the report, the records of the finished games not sent yet (GameRecordStore, oldest
// first) go to the service, each with its proof, which replays them; one that cannot be sent
// now (no connection, a busy service) waits with the later ones for the next start. A record
// the service does not accept is said on the board. Last, the service's deals are asked for
// (menus/scenes/HeldDeals), so that the next new games are dealt by it and ranked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  // The SHA-256 (hexadecimal) of the last finished game's record that the service answered.
  static constexpr const char* RECORDS_SENT_KEY = "clientRecordsSent";
  // Where the service is unless the environment names another (RUMMY_RANK_URL).
  static constexpr const char* DEFAULT_SERVLET_URL = "http://localhost:8091/rummy";
  static constexpr const char* NO_CONNECTION_KEY = "world_rank_offline";
  static constexpr const char* REFUSED_KEY = "world_rank_refused";
  static constexpr const char* UNVERIFIED_KEY = "world_rank_unverified";
  static constexpr const char* GAME_REFUSED_KEY = "world_rank_game_refused";
  // The service's refusal of a score report once the installation's points come from its games.
  static constexpr const char* POINTS_FROM_GAMES = "the points of this installation come from its games";
  static constexpr const char* RANKED_BY_GAMES_LOG = "World rank: the installation is ranked by its games";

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
  // Where a finished game's record goes, with a new report number and its proof over `record`.
  std::string GameUrl(const std::string& record) const;
  // The next request for the deals held, with its proof.
  std::string DealsUrl() const;
  // The finished games' records that the service has not answered yet, oldest first.
  static std::vector<std::string> UnsentRecords();

 protected:
  void Start() override;

 private:
  static bool HasClientKey();
  static zolb::core::RankKey ClientKey();  // made on first use
  // A new number and key, when the service says that the number has another installation's.
  static void ForgetIdentity();
  static std::shared_ptr<engine::HttpRequest> Send(const std::string& url);
  // Stored before it is sent, so that no number goes out twice.
  static int NextReportNumber();
  engine::Routine RequestRank();
  void ShowFailure(const engine::HttpRequest& request);
  // Shows the place in a well-formed answer; false (logged) for one that cannot be read.
  bool ShowResult(const std::string& answer);
  void TakeDeals(const engine::HttpRequest& answer);
  void ShowNotice(const char* key);
};

}  // namespace v2::scripts
