// The end of rounds and games on the table and in the summary: the round closed and recorded,
// the hand values flying in, the round-end dialog, the forced interstitial, the summary's rows,
// and at the fifth round the statistics, the score board and the end-of-game dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ads/AdMediator.h"
#include "ads/GamePlacements.h"
#include "menus/I18nText.h"
#include "menus/records/GlobalPlayerRankController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardController.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "table/points/AnimatedCounterController.h"
#include "table/dialogs/GameOverDialogController.h"
#include "summary/GameSummaryController.h"
#include "table/views/OtherPlayerController.h"
#include "summary/PlayerPointSummaryController.h"
#include "tests/ads/AdsTestWorld.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using rummy::GameSummaryController;

class RoundEnd : public TableTest {
 protected:
  void SetUp() override { UseLanguage("en_US.UTF-8"); }
  // The ad mediation as the game runs it, over the simulated network, with an interstitial
  // loaded (the placement takes loads from its 60th second on).
  void LoadAnInterstitial() {
    ads_.emplace();
    zolb::AdMediator::CreateAdMediatorObject();
    // The placements are made once the remote configuration has answered on its thread.
    for (int i = 0; i < 2000 && tw.log.Count("Init mediator for interstitial") == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frames(1);
    }
    Frames(61 * 60);
    zolb::AdMediator::AdMediator::FetchAsyncInterstitials();
    for (int i = 0; i < 200; ++i) {
      adsdk::SimulatedNetwork::WaitIdle();
      Frames(1);
    }
  }

  engine::SceneObject& Dialog() { return Find("Round end dialog"); }
  bool DialogShown() { return Dialog().localScale.x > 0.99f; }
  std::string Text(const std::string& element) { return Find(element).GetComponent<engine::Text>()->text; }
  // The texts of the points labels in flight.
  std::vector<std::string> FlyingLabels() {
    std::vector<std::string> texts;
    for (const auto& label : Find("Points labels").children())
      if (label->activeSelf()) texts.push_back(label->GetComponent<engine::Text>()->text);
    return texts;
  }

  std::optional<testing_support::SimulatedAds> ads_;
};

TEST_F(RoundEnd, ALocalWinFliesTheHandValuesInShowsTheDialogTheInterstitialAndTheSummary) {
  LoadAnInterstitial();
  GameState game = CraftedGame(3, "R9", {"R6 R7 R8"});
  game.players[1].cards = Cards("Y5 Y6");
  game.players[2].cards = Cards("J");
  game.currentPlayerHasCardTaken = true;
  const std::vector<Card> leftInHands = {game.players[1].cards[0], game.players[1].cards[1], game.players[2].cards[0]};
  const int rankPointsBefore = v2::scripts::GlobalPlayerRankController::PlayerPoints();
  Open(std::move(game));
  Select("R9");
  Tap(ScreenOf(GroupButton(0, "End")));
  Frames(30);  // the refresh and its callbacks: the round is closed
  ASSERT_FALSE(table().session().game());
  const GameState& closed = *ClosedGame();
  const int32_t result = closed.players[0].roundPoints.at(0);
  EXPECT_GT(result, 50 + 11 + 20 - 1);  // the round's 50, both hands, and what was laid
  const auto labels = FlyingLabels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "+11 "), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "+20 "), labels.end());
  // The cards left in the other hands lie face up under their panels.
  for (const Card& card : leftInHands) {
    const CardController& view = table().cards().ById(card.id);
    EXPECT_TRUE(view.object().activeInHierarchy()) << card.ToString();
    EXPECT_TRUE(view.showForeside) << card.ToString();
  }
  EXPECT_FALSE(DialogShown());  // the hands are seen first
  Frames(120);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(Text("Went out"), "You went out!");
  EXPECT_EQ(Text("Round points"), rummy::GameOverDialogController::FormatPoints(result));
  const auto& dialog = *Dialog().GetComponent<rummy::GameOverDialogController>();
  EXPECT_EQ(dialog.pointsText->color, dialog.goodColor);
  EXPECT_EQ(Find("Result 2").FindChild("Name")->GetComponent<engine::Text>()->text, "Player 2");
  EXPECT_EQ(Find("Result 3").FindChild("Points")->GetComponent<engine::Text>()->text,
            rummy::GameOverDialogController::FormatPoints(closed.players[2].roundPoints.at(0)));
  EXPECT_FALSE(Find("Result 4").activeSelf());  // three players
  EXPECT_FALSE(Find("Game total").activeSelf());  // not the game's last round
  EXPECT_EQ(table().scoreCounter->targetValue, result);
  EXPECT_EQ(v2::scripts::GlobalPlayerRankController::PlayerPoints(), rankPointsBefore + result);
  // Saved with the round recorded and the next one dealt.
  auto saved = rummy::SavedGame::Load();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->players[0].roundPoints.size(), 1u);
  EXPECT_EQ(saved->players[1].cards.size(), 12u);

  TapElement("Round end ok");
  Frames(5);
  engine::SceneObject* close = tw.world.Find("AdOverlay") ? tw.world.Find("AdOverlay")->FindChild("Close") : nullptr;
  ASSERT_NE(close, nullptr) << "the forced interstitial";
  EXPECT_EQ(tw.world.sceneName(), "Game");
  Tap(ScreenOf(*close));
  for (int i = 0; i < 100 && tw.world.sceneName() != "GameStats"; ++i) {
    adsdk::SimulatedNetwork::WaitIdle();
    Frames(1);
  }
  ASSERT_EQ(tw.world.sceneName(), "GameStats");
  Frames(2);
  // The summary: the local player's first cell is the best of its column, the loser's the worst,
  // and the rounds not played yet are empty.
  EXPECT_EQ(Find("Row 1").FindChild("Round cell 1")->GetComponent<engine::Text>()->text,
            PlayerPointSummaryController::Format(result, 4));
  EXPECT_EQ(Find("Row 1").FindChild("Round cell 2")->GetComponent<engine::Text>()->text, "");
  const auto* summary = Find("Canvas").GetComponent<GameSummaryController>();
  const PlayerPointSummaryController& winnerRow = *summary->playerPoints[0];
  EXPECT_EQ(winnerRow.points[0]->color, winnerRow.colorBestPoints);
  EXPECT_TRUE(winnerRow.laurels->object().activeSelf());
  EXPECT_FALSE(Find("Row 4").activeSelf());  // three players
  EXPECT_TRUE(Find("Play button").activeSelf());
  TapElement("Play button");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "Game");
  EXPECT_EQ(GameController::instance->session().game()->players[0].roundPoints.size(), 1u);
}

TEST_F(RoundEnd, AComputerWinNamesItsWinnerAndNeverShowsTheLocalResultInTheWinColour) {
  GameState game = CraftedGame(3, "Y1 Y2", {"R6 R7 R8"});
  game.players[0].points = 108;  // what the local player laid: points, but the round is lost
  game.players[1].cards = Cards("R9");
  game.players[2].cards = Cards("B4 G11");
  const std::vector<Card> leftInHand = game.players[2].cards;
  game.playerOnTurn = 1;
  Open(std::move(game));  // the driver starts at 1.1 s
  for (int i = 0; i < 600 && table().session().game(); ++i) Frames(1);
  ASSERT_FALSE(table().session().game());
  for (const Card& card : leftInHand) EXPECT_TRUE(table().cards().ById(card.id).showForeside);
  Frames(120);  // the hands shown, then the pop-up
  EXPECT_TRUE(DialogShown());
  const auto& dialog = *Dialog().GetComponent<rummy::GameOverDialogController>();
  EXPECT_EQ(Text("Went out"), "Player 2 went out");
  EXPECT_EQ(Text("Round points"), "108");
  EXPECT_EQ(dialog.pointsText->color, dialog.badColor);
  EXPECT_EQ(Find("Result 1").FindChild("Name")->GetComponent<engine::Text>()->text, "You");
  const auto& winnerPoints = *Find("Result 2").FindChild("Points")->GetComponent<engine::Text>();
  EXPECT_EQ(winnerPoints.color, dialog.goodColor);
  EXPECT_GT(std::stoi(winnerPoints.text), 50);  // the round's award and the hands left over
  // The panels agree with the dialog: the winner's counter holds the hands left over too.
  const auto& closed = *ClosedGame();
  for (const auto* other : table().otherPlayers) {
    if (other->playerIndex >= static_cast<int32_t>(closed.players.size())) continue;
    EXPECT_EQ(other->scorePoints->targetValue, closed.players[static_cast<std::size_t>(other->playerIndex)].roundPoints.at(0))
        << "panel of player " << other->playerIndex;
  }
  EXPECT_EQ(table().otherPlayers[0]->scorePoints->targetValue, std::stoi(winnerPoints.text));
  EXPECT_FALSE(table().computerTurns().running());
  // No interstitial can be shown: the summary follows at once.
  TapElement("Round end ok");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "GameStats");
}

TEST_F(RoundEnd, AGameAtTheDeadEndEndsItsRoundWhenTheTableShowsIt) {
  // As a saved game that reached the dead end and is played on: no group, one card each.
  GameState game = CraftedGame(3, "R5");
  game.players[1].cards = Cards("G7");
  game.players[2].cards = Cards("J");
  game.players[0].points = 30;
  ASSERT_TRUE(game.IsDeadEnd());
  Open(std::move(game));
  EXPECT_FALSE(table().session().game());
  Frames(110);
  EXPECT_EQ(ClosedGame()->players[0].roundPoints, std::vector<int32_t>{30});
  EXPECT_EQ(ClosedGame()->players[2].roundPoints, std::vector<int32_t>{0});
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(Text("Round points"), "030");
  EXPECT_EQ(Text("Went out"), "Nobody can go out any more");
  EXPECT_EQ(tw.log.Count("Start AI turn"), 0);
  TapElement("Round end ok");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "GameStats");
}

TEST_F(RoundEnd, TheFifthRoundCountsTheGameRecordsItsTotalsAndEndsWithTheWinnerDialog) {
  GameState game = CraftedGame(2, "R9", {"R6 R7 R8"});
  game.players[0].roundPoints = {100, 90, 80, 70};
  game.players[1].roundPoints = {10, 20, 30, 40};
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R9");
  Tap(ScreenOf(GroupButton(0, "End")));
  Frames(150);
  EXPECT_EQ(PlayerStatisticsController::GamesWon(), 1);
  EXPECT_EQ(PlayerStatisticsController::GamesLost(), 0);
  EXPECT_FALSE(rummy::ScoreBoardController::LoadScores().empty());
  // The game total stands beside the news that it made the score board.
  EXPECT_TRUE(Find("Game total").activeSelf());
  EXPECT_EQ(Text("Game points"), std::to_string(100 + 90 + 80 + 70 + ClosedGame()->players[0].roundPoints.back()));
  EXPECT_TRUE(Dialog().FindChild("new_best_score")->activeSelf());
  TapElement("Round end ok");
  Frames(30);
  ASSERT_EQ(tw.world.sceneName(), "GameStats");
  EXPECT_FALSE(Find("Play button").activeSelf());
  EXPECT_GT(Find("Winner dialog").localScale.x, 0.99f);
  EXPECT_FLOAT_EQ(Find("Loser dialog").localScale.x, 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(rummy::SavedGame::KEY));
  TapElement("Winner ok");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "MainMenu");
}

TEST_F(RoundEnd, ALostGameShowsTheLoserDialogWithTheWinnersAvatar) {
  GameState finished = CraftedGame(3, "R1");
  finished.players[0].roundPoints = {1, 2, 3, 4, 5};
  finished.players[1].roundPoints = {1, 1, 1, 1, 1};
  finished.players[2].roundPoints = {50, 50, 50, 50, 50};
  rummy::SavedGame::Save(&finished);
  tw.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
  tw.world.LoadScene("GameStats", rummy::GameHandOver{finished});
  Frames(30);
  EXPECT_GT(Find("Loser dialog").localScale.x, 0.99f);
  const auto* avatar = Find("Winner avatar").GetComponent<engine::Image>();
  EXPECT_EQ(avatar->sprite, rummy::AvatarImages::Default()->Get(2));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(rummy::SavedGame::KEY));
  // The totals: the winner's in the best colour with laurels, the lowest in the worst colour.
  const auto* summary = Find("Canvas").GetComponent<GameSummaryController>();
  EXPECT_EQ(summary->playerPoints[2]->pointsSum->text, "00250");
  EXPECT_TRUE(summary->playerPoints[2]->laurels->object().activeSelf());
  EXPECT_EQ(summary->playerPoints[1]->pointsSum->color, summary->playerPoints[1]->colorWorstPoints);
  EXPECT_FALSE(summary->playerPoints[0]->laurels->object().activeSelf());
}

TEST_F(RoundEnd, TheSummaryNamesTheHintsOfTheGameOnlyWhenThereWereAny) {
  const GameState game = CraftedGame(2, "R1");
  tw.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
  tw.world.LoadScene("GameStats", rummy::GameHandOver{game});
  Frames(2);
  EXPECT_EQ(tw.world.Find("Hints used"), nullptr);
  engine::PlayerPrefs::SetInt("hints_used", 3);
  tw.world.LoadScene("GameStats", rummy::GameHandOver{game});
  Frames(2);
  EXPECT_EQ(Find("Hints used").GetComponent<engine::Text>()->text, I18nText::GetI18nString("hints_used") + "3");
}

}  // namespace
}  // namespace table_testing
