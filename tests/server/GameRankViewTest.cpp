// The game's own world-rank view (menus/records/GlobalPlayerRankController) against
// a rummy-rank-server started in the test, on the loopback default and through "localhost", as
// the game's default address names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ai/AIPlayer.h"
#include "menus/records/GlobalPlayerRankController.h"
#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/HeldDeals.h"
#include "menus/scenes/SavedGame.h"
#include "record/GameRecordJson.h"
#include "record/ServerDeal.h"
#include "table/session/TableSession.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "server/RankServer.h"
#include "server/SqliteStore.h"
#include "tests/platform/TestWorld.h"
#include "tests/server/FinishedGames.h"
#include "tests/server/ServerTestSupport.h"

namespace v2::scripts {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

struct RankView {
  engine::Text *points, *place, *upgrade, *overall, *notice;
};

RankView ShowView(const std::string& url) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto label = [&canvas](const char* name) { return &engine::ui::CreateText(canvas, name, "-", 20); };
  RankView view{label("points"), label("place"), label("upgrade"), label("overall"), label("notice")};
  auto& holder = engine::SceneObject::Create("rank", &canvas);
  holder.SetActive(false);
  auto& controller = holder.AddComponent<GlobalPlayerRankController>();
  controller.servletUrl = url;
  controller.playerPoints = view.points;
  controller.worldRankPlace = view.place;
  controller.pointsUntilLevelUp = view.upgrade;
  controller.overallPlayers = view.overall;
  controller.connectionNotice = view.notice;
  holder.SetActive(true);
  return view;
}

// Steps the world until `done` (the answers come on the HTTP client's threads), 20 s at most.
template <typename Done>
void StepUntil(TestWorld& test, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    test.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A rank server on 127.0.0.1 with a database of its own.
struct LoopbackService {
  rank_test::TempDir dir;
  std::unique_ptr<rummy::rank::RankServer> server;
  std::string url;
  LoopbackService() {
    std::vector<std::unique_ptr<rummy::rank::RankStore>> stores;
    stores.push_back(std::make_unique<rummy::rank::SqliteStore>(dir.File("rank.sqlite3")));
    rummy::rank::ServerOptions options;
    options.listen = {"127.0.0.1"};
    options.port = 0;
    server = std::make_unique<rummy::rank::RankServer>(options, std::move(stores));
    server->Start();
    url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/rummy";
  }
};

void StepUntilAnswered(TestWorld& test, const RankView& view) {
  StepUntil(test, [&view] { return view.overall->text != "-"; });
}

TEST(GameRankView, ShowsThePlaceThePointsToTheNextPlaceAndThePlayers) {
  rank_test::TempDir dir;
  std::vector<std::unique_ptr<rummy::rank::RankStore>> stores;
  stores.push_back(std::make_unique<rummy::rank::SqliteStore>(dir.File("rank.sqlite3")));
  rummy::rank::ServerOptions options;
  options.port = 0;  // the loopback default: 127.0.0.1 and ::1
  options.acceptPlainReports = true;  // for the two other installations below
  rummy::rank::RankServer server(options, std::move(stores));
  server.Start();
  // Two other installations, one ahead by 15 points.
  rank_test::Ask(server.Port(), 11, 50);
  rank_test::Ask(server.Port(), 12, 20);

  TestWorld test;
  PlayerPrefs::SetInt("clientId", 4242);
  GlobalPlayerRankController::SetPlayerPoints(35);
  RankView view = ShowView("http://localhost:" + std::to_string(server.Port()) + "/rummy");
  StepUntilAnswered(test, view);
  EXPECT_EQ(view.points->text, "35");
  EXPECT_EQ(view.place->text, "2");  // place 1 counted from 0, shown from 1
  EXPECT_EQ(view.upgrade->text, "15");
  EXPECT_EQ(view.overall->text, "3");
  EXPECT_EQ(rank_test::Ask(server.Port(), 13, 0), (rank_test::Ranked{3, 20, 4}));  // 4242 was recorded
  EXPECT_EQ(rank_test::Ask(server.Port(), 4242, 9999).overallPlaces, -1);    // and only it writes for 4242

  // The next start reports with the registered key: no registration again.
  GlobalPlayerRankController::SetPlayerPoints(60);
  RankView again = ShowView("http://localhost:" + std::to_string(server.Port()) + "/rummy");
  StepUntilAnswered(test, again);
  EXPECT_EQ(again.place->text, "1");
  EXPECT_EQ(again.overall->text, "4");
}

// The finished games go to the service after the report, each once, and wait while it cannot be
// reached: a game dealt on the device replays there (unranked), one that does not replay is
// said on the board.
TEST(GameRankView, SendsEachFinishedGameOnceAndSaysARefusedOne) {
  LoopbackService service;
  rummy::rank::RankServer& server = *service.server;
  const std::string url = service.url;
  const auto answered = [&server] {
    const rummy::rank::GameCounts games = server.Games();
    return games.ranked + games.unranked + games.refused;
  };

  TestWorld test;
  rank_test::FinishedGame played = rank_test::PlayFinishedGame(70, std::nullopt);
  rummy::record::GameRecord forged = rank_test::PlayFinishedGame(71, std::nullopt).record;
  forged.end->totals[0] += 1;
  rummy::GameRecordStore::Finish(played.record);
  rummy::GameRecordStore::Finish(forged);
  RankView offline = ShowView("http://127.0.0.1:1/rummy");
  StepUntil(test, [&] { return offline.notice->object().activeInHierarchy(); });
  EXPECT_EQ(GlobalPlayerRankController::UnsentRecords().size(), 2u) << "kept while out of reach";

  RankView view = ShowView(url);
  StepUntil(test, [&] { return answered() == 2 && view.notice->object().activeInHierarchy(); });
  EXPECT_EQ(server.Games().unranked, 1);
  EXPECT_EQ(server.Games().refused, 1);
  EXPECT_EQ(view.notice->text, "The world rank did not accept a game");
  EXPECT_TRUE(GlobalPlayerRankController::UnsentRecords().empty());

  rummy::GameRecordStore::Finish(rank_test::PlayFinishedGame(72, std::nullopt).record);
  RankView next = ShowView(url);
  StepUntil(test, [&] { return answered() == 3; });
  StepUntilAnswered(test, next);
  EXPECT_EQ(server.Games().unranked, 2) << "only the new game";
  EXPECT_EQ(next.overall->text, "1");
}

std::string LogText(const TestWorld& test) {
  std::string text;
  for (const auto& line : test.log.Lines()) text += line.text + "\n";
  return text;
}

// The game's turns as the table plays them, on its session: the local player draws from the
// stock (helped) and discards its highest card; a computer player's search runs with the
// shuffles of the game's deal, as the table's search thread does. Returns at the end of the
// game, or once `localTurns` of the local player's turns have been played (saved as the table
// saves when the computer players' turns end).
void PlayOn(rummy::TableSession& session, int localTurns) {
  using rummy::core::Move;
  for (;;) {
    const auto& game = session.game();
    if (!game) {
      // The next round's table takes up the closed game and its record.
      if (session.closedGame()->IsGameClosed()) return;
      const rummy::core::GameState next = *session.closedGame();
      session = {};
      session.Open(next);
      continue;
    }
    if (game->IsRoundOver()) {
      session.CloseRound();
      session.Save();
      session.LeaveClosedRound();
      continue;
    }
    if (session.LocalPlayerOnTurn()) {
      if (localTurns-- == 0) return;
      session.Play(Move::TakeStock(0.1f));
      const auto& hand = session.game()->players[0].cards;
      session.EndTurn(*std::max_element(hand.begin(), hand.end(),
                                        [](const auto& a, const auto& b) { return a.Points() < b.Points(); }));
      continue;
    }
    rummy::core::GameState own = *game;
    rummy::ComputerTurn turn;
    std::vector<rummy::core::CardOrder> shuffles;
    {
      const rummy::DealShuffles dealt(session.NextShuffles());
      rummy::core::ShuffleRecorder recorder;
      turn = rummy::AIPlayer::ComputeMoves(own);
      shuffles = std::move(recorder.orders);
    }
    session.ComputerTurnSearched(game->playerOnTurn, rummy::record::Player::Classic, turn.moves, std::move(shuffles));
    for (std::size_t k = 0; k < turn.states.size(); ++k) {
      session.ComputerStep(std::move(turn.states[k]), k > 0 ? std::optional(turn.moves[k - 1]) : std::nullopt);
      if (session.game()->IsRoundOver()) break;
    }
    if (!session.game()->IsRoundOver()) session.Save();
  }
}

// A game started with a deal the service handed out is dealt by it from the first shuffle to
// the last, also across a resume from the saved game, and the service ranks it with its total.
TEST(GameRankView, AGameDealtByTheServiceIsRankedWithItsTotal) {
  LoopbackService service;
  rummy::rank::RankServer& server = *service.server;
  const std::string url = service.url;

  TestWorld test;
  ShowView(url);
  StepUntil(test, [] { return !rummy::HeldDeals::Held().empty(); });
  const std::vector<uint64_t> handedOut = rummy::HeldDeals::Held();
  ASSERT_EQ(handedOut.size(), 5u);
  EXPECT_EQ(LogText(test).find(rummy::record::HexWord(handedOut.front())), std::string::npos) << "deals are not logged";

  const std::optional<uint64_t> deal = rummy::HeldDeals::Take();
  ASSERT_EQ(deal, handedOut.front());
  rummy::TableSession session;
  session.Open(rummy::GameRecordStore::DealNewGame(2, deal));
  PlayOn(session, 3);
  // The program ends; the game is resumed from its saved form and played to its end.
  const std::optional<rummy::core::GameState> saved = rummy::SavedGame::Load();
  ASSERT_TRUE(saved);
  session = {};
  session.Open(*saved);
  ASSERT_TRUE(session.NextShuffles()) << "the resumed game goes on with its deal";
  PlayOn(session, -1);
  const rummy::core::GameState& ended = *session.closedGame();
  ASSERT_TRUE(ended.IsGameClosed());
  const std::vector<std::string> finished = rummy::GameRecordStore::Finished();
  ASSERT_EQ(finished.size(), 1u);
  const auto record = rummy::record::ReadRecord(finished.back()).record;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->deal, deal);
  EXPECT_EQ(rummy::record::CheckDealtBy(*record, *deal), "");

  // Deals asked for again before the game reaches the service: the one played is not held again.
  RankView view = ShowView(url);
  StepUntil(test, [&] { return server.Games().ranked + server.Games().refused + server.Games().unranked == 1; });
  EXPECT_EQ(server.Games().ranked, 1) << LogText(test);
  StepUntil(test, [&] { return view.points->text == std::to_string(ended.players[0].RoundPointsSum()); });
  EXPECT_EQ(view.points->text, std::to_string(ended.players[0].RoundPointsSum())) << "the service's points";
  EXPECT_EQ(view.place->text, "1");
  StepUntil(test, [&] { return rummy::HeldDeals::Held() != std::vector<uint64_t>(handedOut.begin() + 1, handedOut.end()); });
  const std::vector<uint64_t> held = rummy::HeldDeals::Held();
  EXPECT_EQ(held.size(), 5u) << "topped up";
  EXPECT_EQ(std::find(held.begin(), held.end(), *deal), held.end());

  // The next start: score reports are refused for an installation ranked by its games, and the
  // view goes on to the games and the deals without a notice.
  RankView next = ShowView(url);
  const auto rankedByGames = [&] { return LogText(test).find(GlobalPlayerRankController::RANKED_BY_GAMES_LOG) != std::string::npos; };
  StepUntil(test, rankedByGames);
  ASSERT_TRUE(rankedByGames());
  test.Frames(30);
  EXPECT_FALSE(next.notice->object().activeInHierarchy()) << next.notice->text;
}

// A game without a held deal is dealt on the device and has no deal on record; a deal the
// service hands out again after it was taken is never taken up twice.
TEST(HeldDeals, ADealIsTakenOnceAndUnreadableDealsAreLeftOut) {
  TestWorld test;
  EXPECT_FALSE(rummy::HeldDeals::Take());
  rummy::GameRecordStore::DealNewGame(2, rummy::HeldDeals::Take());
  EXPECT_FALSE(rummy::record::ReadRecord(engine::PlayerPrefs::GetString(rummy::GameRecordStore::KEY)).record->deal);

  rummy::HeldDeals::HandedOut({"000000000000000a", "not a deal", "000000000000000b", "000000000000000c"});
  EXPECT_EQ(rummy::HeldDeals::Held(), (std::vector<uint64_t>{0xa, 0xb, 0xc}));
  EXPECT_EQ(rummy::HeldDeals::Take(), 0xau);
  EXPECT_EQ(rummy::HeldDeals::Take(), 0xbu);
  // The service still holds both (no game reached it) and one more.
  rummy::HeldDeals::HandedOut({"000000000000000a", "000000000000000b", "000000000000000c", "000000000000000d"});
  EXPECT_EQ(rummy::HeldDeals::Held(), (std::vector<uint64_t>{0xc, 0xd}));
  PlayerPrefs::SetString(rummy::HeldDeals::KEY, "{broken");
  EXPECT_TRUE(rummy::HeldDeals::Held().empty());
}

}  // namespace
}  // namespace v2::scripts
