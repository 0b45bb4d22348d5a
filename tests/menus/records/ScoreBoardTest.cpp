/*
 * Follows the score list from finished games to the screen. UpdateScores adds the totals of a game
 * to the list kept as JSON under the preference "scores", and the board scene reads that list when
 * it loads, so the tests store first and load the scene afterwards. Tests that touch preferences
 * or scenes create a TestWorld first, which keeps the cases apart; merging, comparing and
 * formatting are plain functions and need none. The counters of games started, won and lost are
 * kept apart from the list and shown by the same scene.
 */
#include <gtest/gtest.h>

#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/AvatarImages.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardController.h"
#include "menus/records/ScoreBoardScene.h"
#include "menus/records/ScoreRowController.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace rummy {
namespace {

using engine::PlayerPrefs;
using Score = ScoreBoardController::Score;
using testing_support::TestWorld;

// Makes one player for each inner list, so the position in the outer list is the player index and
// the sum of the inner list is the total. {{50, 20}, {30}, {70}} gives players 0, 1 and 2 the
// totals 70, 30 and 70.
core::GameState FinishedGame(std::vector<std::vector<int32_t>> roundPoints) {
  core::GameState state;
  for (auto& points : roundPoints) {
    core::Player player;
    player.roundPoints = std::move(points);
    state.players.push_back(player);
  }
  return state;
}

TEST(ScoreList, MergeKeepsTheHighestDistinctTotals) {
  const std::vector<Score> a = {{0, 120}, {1, 85}};
  const std::vector<Score> b = {{0, 85}, {2, 200}};
  // 85 occurs in both lists and is kept once, for player 0 rather than player 1: of equal totals
  // the lower index stays, whichever list it came from.
  EXPECT_EQ(ScoreBoardController::MergeScores(a, b), (std::vector<Score>{{2, 200}, {0, 120}, {0, 85}}));
  EXPECT_EQ(a, (std::vector<Score>{{0, 120}, {1, 85}}));  // inputs unchanged

  std::vector<Score> many;
  // 37 and 100 have no common factor, so the 25 scores all differ and the result is shortened by
  // the limit of ten, not by removing duplicates. The highest is 96 (i = 8), the tenth is 59 (i =
  // 7), and 55 is the first to drop out.
  for (int i = 0; i < 25; ++i) many.push_back({i % 4, (i * 37) % 100});
  const auto best = ScoreBoardController::MergeScores(many, {});
  ASSERT_EQ(best.size(), 10u);
  for (std::size_t i = 1; i < best.size(); ++i) EXPECT_GT(best[i - 1].score, best[i].score);
  EXPECT_EQ(best.front().score, 96);
  EXPECT_EQ(best.back().score, 59);
}

TEST(ScoreList, StoredInTheCompactForm) {
  TestWorld test;
  // The lower score comes first on purpose: saving and loading keep the order they are given and
  // do not sort.
  ScoreBoardController::SaveScores({{1, 85}, {0, 120}});
  EXPECT_EQ(PlayerPrefs::GetString("scores"), R"({"scores":[{"playerIndex":1,"score":85},{"playerIndex":0,"score":120}]})");
  EXPECT_EQ(ScoreBoardController::LoadScores(), (std::vector<Score>{{1, 85}, {0, 120}}));
  PlayerPrefs::SetString("scores", R"({"scores":[{"score":7}]})");  // missing member keeps 0
  EXPECT_EQ(ScoreBoardController::LoadScores(), (std::vector<Score>{{0, 7}}));
}

TEST(ScoreList, UpdateReportsANewBestTotal) {
  // The list before the game, the points of each player by round, the expected report and the list
  // afterwards. The report is true where player 0 beats the stored best: 81 against 80 counts, an
  // equal 80 does not, and neither does the 90 of player 1.
  struct Case {
    std::vector<Score> stored;
    std::vector<std::vector<int32_t>> game;
    bool newBest;
    std::vector<Score> after;
  };
  const Case cases[] = {
      {{}, {{50, 20}, {30}, {70}}, true, {{0, 70}, {1, 30}}},  // equal totals: the lower index stays
      {{}, {{0}, {10}}, false, {{1, 10}, {0, 0}}},
      {{{1, 80}, {0, 60}}, {{81}, {5}}, true, {{0, 81}, {1, 80}, {0, 60}, {1, 5}}},
      {{{1, 80}}, {{80}, {5}}, false, {{0, 80}, {1, 5}}},
      {{{1, 80}}, {{40}, {90}}, false, {{1, 90}, {1, 80}, {0, 40}}},
  };
  for (const Case& c : cases) {
    TestWorld test;
    // An empty list is not saved, so these cases start without the key, as at the first game.
    if (!c.stored.empty()) ScoreBoardController::SaveScores(c.stored);
    EXPECT_EQ(ScoreBoardController::UpdateScores(FinishedGame(c.game)), c.newBest);
    EXPECT_EQ(ScoreBoardController::LoadScores(), c.after);
  }
}

// The texts fail at different depths: no JSON at all, a list of the wrong type, a member of the
// wrong type, and an array in place of the object. Loading throws, while updating catches the
// error, reports no new best and leaves the stored text alone.
TEST(ScoreList, UnreadableListIsLoggedAndKept) {
  for (const std::string text : {"not json", R"({"scores":"x"})", R"({"scores":[{"playerIndex":"a"}]})", "[1,2]"}) {
    TestWorld test;
    PlayerPrefs::SetString("scores", text);
    EXPECT_THROW(ScoreBoardController::LoadScores(), engine::JsonError) << text;
    EXPECT_FALSE(ScoreBoardController::UpdateScores(FinishedGame({{100}})));
    EXPECT_EQ(PlayerPrefs::GetString("scores"), text);
    // One line for both calls together: a failed load that throws to its caller must not add a
    // line of its own.
    EXPECT_EQ(test.log.Count("Score list unreadable"), 1);
  }
}

// Null sorts below a score and equals another null. The player index plays no part, so player 0
// and player 3 with 5 points each compare as 0; the choice of the lower index in a merge is not
// made here.
TEST(ScoreList, ComparerOrdersReferences) {
  const Score low{0, 5}, high{1, 9}, sameAsLow{3, 5};
  const auto& comparer = Score::ScoreComparer();
  EXPECT_EQ(comparer.Compare(&low, &low), 0);
  EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
  EXPECT_EQ(comparer.Compare(&low, nullptr), 1);
  EXPECT_EQ(comparer.Compare(nullptr, &low), -1);
  EXPECT_EQ(comparer.Compare(&low, &high), -1);
  EXPECT_EQ(comparer.Compare(&high, &low), 1);
  EXPECT_EQ(comparer.Compare(&low, &sameAsLow), 0);
}

TEST(ScoreRow, ScoresHaveAtLeastFourDigits) {
  // Four is a minimum, so 12345 is not cut, and the minus sign comes on top of the four digits.
  const std::pair<int, std::string> cases[] = {{0, "0000"}, {7, "0007"}, {120, "0120"}, {12345, "12345"}, {-5, "-0005"}};
  for (const auto& [score, text] : cases) EXPECT_EQ(ScoreRowController::FormatScore(score), text);
}

// Rows of the board scene that are shown, top to bottom, as (score text, avatar sprite).
std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> ShownRows(engine::World& world) {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> shown;
  for (const auto& root : world.roots()) {
    // Without the argument true the search skips inactive rows, which is how unused rows stay out
    // of the result.
    for (auto* row : root->GetComponentsInChildren<ScoreRowController>()) {
      // A hidden avatar image is reported as null, whatever sprite it may still hold.
      shown.emplace_back(row->scoreLabel->text, row->image->object().activeSelf() ? row->image->sprite : nullptr);
    }
  }
  return shown;
}

TEST(ScoreBoardScene, ShowsTheStoredList) {
  TestWorld test;
  // Neither sorted nor complete in avatars: the board must show the rows in stored order, give a
  // score of 0 its row, and cope with an index that has no picture.
  ScoreBoardController::SaveScores({{2, 200}, {0, 0}, {7, 35}});
  test.world.RegisterScene("ScoreBoard", BuildScoreBoardScene);
  test.world.LoadScene("ScoreBoard");
  test.Frames(2);
  const auto avatars = AvatarImages::Default();
  const auto rows = ShownRows(test.world);
  ASSERT_EQ(rows.size(), 3u);
  // Sprites are compared by pointer, so this relies on Default() handing out the same sprites that
  // the scene uses.
  EXPECT_EQ(rows[0], std::make_pair(std::string("0200"), avatars->Sprites[2]));
  EXPECT_EQ(rows[1], std::make_pair(std::string("0000"), avatars->Sprites[0]));
  EXPECT_EQ(rows[2], std::make_pair(std::string("0035"), std::shared_ptr<engine::Sprite>()));  // no avatar 7
}

TEST(ScoreBoardScene, NoListOrAnUnreadableOneShowsNoRows) {
  for (const char* stored : {"", "{broken"}) {
    TestWorld test;
    // The first case leaves the key unset. The second stores broken JSON, on which LoadScores
    // throws, so the scene has to deal with the error itself.
    if (*stored) PlayerPrefs::SetString("scores", stored);
    test.world.RegisterScene("ScoreBoard", BuildScoreBoardScene);
    test.world.LoadScene("ScoreBoard");
    test.Frames(2);
    EXPECT_TRUE(ShownRows(test.world).empty()) << stored;
  }
}

TEST(ScoreBoardScene, ReachedFromTheMenuAndLeftByItsBackButton) {
  TestWorld test;
  test.world.RegisterScene("MainMenu", BuildMainMenuScene);
  test.world.RegisterScene("ScoreBoard", BuildScoreBoardScene);
  test.world.LoadScene("MainMenu");
  test.Frames(2);
  auto tap = [&test](const std::string& name) {
    // Looked up anew for each tap, because a scene change replaces the buttons.
    engine::SceneObject* button = test.world.Find(name);
    ASSERT_NE(button, nullptr) << name;
    test.world.input().Tap(button->GetComponent<engine::RectTransform>()->worldRect().center());
    // Two frames let the scene change that the tap asked for take place before the scene name is
    // read.
    test.Frames(2);
  };
  tap("Score board button");
  EXPECT_EQ(test.world.sceneName(), "ScoreBoard");
  tap("menu button");
  EXPECT_EQ(test.world.sceneName(), "MainMenu");
}

TEST(PlayerStatistics, CountersGrowAndTheViewShowsThem) {
  TestWorld test;
  PlayerStatisticsController::IncGamesStarted();
  PlayerStatisticsController::IncGamesStarted();
  PlayerStatisticsController::IncGamesWon();
  // Raised by its name, which must be the key that GamesLost reads.
  PlayerStatisticsController::IncValue("games_lost");
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 2);
  EXPECT_EQ(PlayerStatisticsController::GamesWon(), 1);
  EXPECT_EQ(PlayerStatisticsController::GamesLost(), 1);

  test.world.RegisterScene("ScoreBoard", BuildScoreBoardScene);
  // Loaded after the counting, so the view finds the final values when it starts.
  test.world.LoadScene("ScoreBoard");
  test.Frames(2);
  PlayerStatisticsController* view = nullptr;
  for (const auto& root : test.world.roots()) {
    if (auto found = root->GetComponentsInChildren<PlayerStatisticsController>(); !found.empty()) view = found[0];
  }
  // Stops the test if no root holds the view, since the checks below go through the pointer.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gamesStarted->text, "2");
  EXPECT_EQ(view->gamesWon->text, "1");
  EXPECT_EQ(view->gamesLost->text, "1");
}

}  // namespace
}  // namespace rummy
