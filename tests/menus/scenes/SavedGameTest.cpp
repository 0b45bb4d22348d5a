#include <gtest/gtest.h>

#include <vector>

#include "core/Base64.h"
#include "core/IOUtils.h"
#include "menus/scenes/SavedGame.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "rules/SavedForm.h"
#include "tests/platform/ScratchMount.h"
#include "tests/platform/TestWorld.h"

namespace rummy {
namespace {

using engine::PlayerPrefs;
using testing_support::ScratchMount;
using testing_support::TestWorld;

TEST(SavedGame, SaveAndLoadThroughTheStoreGiveAnEqualGame) {
  TestWorld test;
  core::GameState state = core::GameState::NewGameState(3);
  state.TakeFromStock();
  state.MoveCardToNewGroup(state.players[0].cards[0].id);
  SavedGame::Save(&state);
  EXPECT_EQ(test.log.Count("Save state "), 1);

  // A fresh connection to the same file, as after a restart; the old one finishes its flush.
  PlayerPrefs::UseFile(test.prefs);
  EXPECT_EQ(test.log.Count("Saved game written: " + SavedGame::Digest(PlayerPrefs::GetString(SavedGame::KEY))), 1);
  auto loaded = SavedGame::Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(zolb::core::IOUtils::Serialize(*loaded), zolb::core::IOUtils::Serialize(state));
  EXPECT_EQ(test.log.Count("Load state"), 1);
  EXPECT_TRUE(PlayerPrefs::HasKey(SavedGame::KEY));

  SavedGame::Delete();
  EXPECT_FALSE(PlayerPrefs::HasKey(SavedGame::KEY));
}

TEST(SavedGame, UnreadableSavedGamesAreSetAsideAndNotOffered) {
  const std::string otherType = zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(core::Card{1, 5, core::Card::Color::Red}));
  auto good = zolb::core::IOUtils::Serialize(core::GameState::NewGameState(2));
  good[good.size() / 2] ^= 0x40;
  const std::string damaged = zolb::core::Base64::Encode(good);
  const std::string values[] = {"", "not base64 at all!", "QUJD", otherType, damaged};
  for (const std::string& value : values) {
    TestWorld test;
    PlayerPrefs::SetString(SavedGame::KEY, value);
    EXPECT_EQ(SavedGame::Load(), std::nullopt) << value;
    EXPECT_FALSE(PlayerPrefs::HasKey(SavedGame::KEY)) << value;
    EXPECT_EQ(test.log.Count("Load state"), 1);
    // The text is kept aside, with a warning; an empty one is no game to keep.
    EXPECT_EQ(PlayerPrefs::GetString(SavedGame::UNREADABLE_KEY, "<none>"), value.empty() ? "<none>" : value);
    EXPECT_EQ(test.log.Count("Saved game cannot be read, kept under state.unreadable"), value.empty() ? 0 : 1);
  }
}

TEST(SavedGame, AValueOfAnotherTypeIsSetAsideLikeAnyUnreadableGame) {
  TestWorld test;
  PlayerPrefs::SetInt(SavedGame::KEY, 12345);
  EXPECT_EQ(SavedGame::Load(), std::nullopt);
  EXPECT_FALSE(PlayerPrefs::HasKey(SavedGame::KEY));
  EXPECT_EQ(PlayerPrefs::GetString(SavedGame::UNREADABLE_KEY), "12345");
  EXPECT_EQ(test.log.Count("Saved game cannot be read, kept under state.unreadable"), 1);
}

TEST(SavedGame, ALaterUnreadableGameReplacesTheOneSetAside) {
  TestWorld test;
  PlayerPrefs::SetString(SavedGame::KEY, "QUJD");
  SavedGame::Load();
  PlayerPrefs::SetString(SavedGame::KEY, "not base64 at all!");
  SavedGame::Load();
  EXPECT_EQ(PlayerPrefs::GetString(SavedGame::UNREADABLE_KEY), "not base64 at all!");
}

TEST(SavedGame, NoSavedGameAndSavingNone) {
  TestWorld test;
  EXPECT_EQ(SavedGame::Load(), std::nullopt);
  EXPECT_EQ(test.log.Count("Load state"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(SavedGame::KEY));

  const auto linesBefore = test.log.Lines().size();
  SavedGame::Save(nullptr);
  EXPECT_EQ(test.log.Lines().size(), linesBefore);
  EXPECT_FALSE(PlayerPrefs::HasKey(SavedGame::KEY));
}

// The store's file on a small disk of its own, which fills up or becomes read-only.
class SavedGameOnItsDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mount = ScratchMount::Make(256 * 1024, why);
    if (!mount) GTEST_SKIP() << why;
    PlayerPrefs::UseFile(mount->File("prefs.sqlite3"));
    SavedGame::Save(&first);
    PlayerPrefs::Store().WaitForFlushes();
    ASSERT_EQ(test.log.Count("Saved game written: "), 1);
  }
  std::string FirstText() const { return zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(first)); }

  TestWorld test;
  std::unique_ptr<ScratchMount> mount;
  core::GameState first = core::GameState::NewGameState(2);
  core::GameState second = core::GameState::NewGameState(3);
};

TEST_F(SavedGameOnItsDisk, ASaveOnAFullDiskIsLoggedAsFailedAndThePreviousGameStays) {
  // With its log emptied, the store has no room of its own left for the next save.
  ASSERT_TRUE(PlayerPrefs::Save());
  mount->Fill();
  SavedGame::Save(&second);
  PlayerPrefs::Store().WaitForFlushes();
  EXPECT_EQ(test.log.Count("Save state "), 2);
  EXPECT_EQ(test.log.Count("Saved game written: "), 1);  // the first save's only
  EXPECT_EQ(test.log.Count("Saving the game failed: the preference store did not take it"), 1);
  EXPECT_EQ(PlayerPrefs::GetString(SavedGame::KEY), FirstText());
  // This run resumes the game it was playing, not the older one the store still holds.
  const auto resumed = SavedGame::Load();
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(zolb::core::IOUtils::Serialize(*resumed), zolb::core::IOUtils::Serialize(second));
  // A game over that the store cannot delete is not offered either.
  SavedGame::Delete();
  ASSERT_TRUE(PlayerPrefs::HasKey(SavedGame::KEY));
  EXPECT_EQ(SavedGame::Load(), std::nullopt);
  PlayerPrefs::UseFile(mount->File("prefs.sqlite3"), engine::PreferenceStore::Access::ReadOnly);
  EXPECT_EQ(PlayerPrefs::GetString(SavedGame::KEY), FirstText());
}

TEST_F(SavedGameOnItsDisk, AGameInAReadOnlyFolderIsResumedAndItsSavesAreNotCalledWritten) {
  PlayerPrefs::UseFile(test.prefs);  // closes the store
  ASSERT_TRUE(mount->MakeReadOnly());
  PlayerPrefs::UseFile(mount->File("prefs.sqlite3"));
  const auto loaded = SavedGame::Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(zolb::core::IOUtils::Serialize(*loaded), zolb::core::IOUtils::Serialize(first));
  SavedGame::Save(&second);
  EXPECT_EQ(test.log.Count("Saved game written: "), 1);
  EXPECT_EQ(test.log.Count("Saving the game failed: the preference store did not write it to its file"), 1);
}

TEST(SceneLoader, SwitchesAtTheNextFrameAndRefusesUnknownScenes) {
  TestWorld test;
  test.world.RegisterScene(SceneLoader::MAIN_MENU_SCENE, [](engine::World&) { engine::SceneObject::Create("menu root"); });
  test.world.RegisterScene(SceneLoader::SCORE_BOARD_SCENE, [](engine::World&) { engine::SceneObject::Create("board root"); });
  SceneLoader::LoadMainMenuScene();
  test.Frames(1);
  EXPECT_EQ(test.world.sceneName(), "MainMenu");

  SceneLoader::LoadGameScene({core::GameState::NewGameState(2)});  // no builder registered
  test.Frames(1);
  EXPECT_EQ(test.world.sceneName(), "MainMenu");
  EXPECT_NE(test.world.Find("menu root"), nullptr);
  EXPECT_EQ(test.log.Count("Scene not available: Game"), 1);

  SceneLoader::LoadScoreBoardScene();
  EXPECT_EQ(test.world.sceneName(), "MainMenu");  // not before the next frame
  test.Frames(1);
  EXPECT_EQ(test.world.sceneName(), "ScoreBoard");
  EXPECT_EQ(test.world.Find("menu root"), nullptr);
}

// The game goes with the load to the scene built for it, and stays with that scene only: a
// scene loaded by name alone, the same one again included, is handed nothing.
TEST(SceneLoader, HandsTheGameToTheSceneLoadedWithItAndToNoOther) {
  TestWorld test;
  std::vector<std::size_t> playersSeen;  // 0: nothing handed
  test.world.RegisterScene(SceneLoader::GAME_STATS_SCENE, [&](engine::World& world) {
    const GameHandOver* handed = GameHandOver::Of(world);
    playersSeen.push_back(handed ? handed->game.players.size() : 0);
  });
  test.world.RegisterScene(SceneLoader::MAIN_MENU_SCENE, [](engine::World&) {});
  SceneLoader::LoadGameStatsScene({core::GameState::NewGameState(3), GameHandOver::Tutorial::OverGame});
  test.Frames(1);
  ASSERT_NE(GameHandOver::Of(test.world), nullptr);
  EXPECT_EQ(GameHandOver::Of(test.world)->tutorial, GameHandOver::Tutorial::OverGame);
  SceneLoader::LoadMainMenuScene();
  test.Frames(1);
  EXPECT_EQ(GameHandOver::Of(test.world), nullptr);
  test.world.LoadScene(SceneLoader::GAME_STATS_SCENE);
  test.Frames(1);
  EXPECT_EQ(playersSeen, (std::vector<std::size_t>{3, 0}));
}

}  // namespace
}  // namespace rummy
