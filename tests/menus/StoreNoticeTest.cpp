// The main menu tells of a damaged store or of one that cannot keep the run's changes: once,
// with the file's place, and not again on the next menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Base64.h"
#include "core/IOUtils.h"
#include "menus/I18nText.h"
#include "menus/jokers/FreeJokerDialogController.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "rules/SavedForm.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::PlayerPrefs;
using testing_support::TemporaryPath;

class StoreNotice : public ::testing::Test {
 protected:
  // The store is chosen and filled before the menu loads, since the menu reports on it while
  // opening. This registers the scene too, so a test calls it once and comes back to the menu with
  // OpenMenu().
  void OpenMenuOn(const std::string& storePath) {
    PlayerPrefs::UseFile(storePath);
    PlayerPrefs::SetInt("zolb.user_consent", 1);
    rummy::FreeJokerDialogController::SetLastStartTime(LocalDateTime::Now());
    t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
    OpenMenu();
  }
  void OpenMenu() {
    t.world.LoadScene("MainMenu");
    // Time for the notice to grow to full size, as NoticeShown() counts it only above a scale of
    // 0.99.
    t.Frames(20);
  }
  engine::SceneObject& Find(const std::string& name) {
    engine::SceneObject* found = t.world.Find(name);
    // A missing object ends the test with its name in the message instead of a null pointer.
    if (!found) throw std::runtime_error("no " + name);
    return *found;
  }
  bool NoticeShown() { return Find("Store notice").localScale.x > 0.99f; }
  std::string NoticeText() { return Find("Store notice text").GetComponent<engine::Text>()->text; }

  testing_support::TestWorld t;
};

TEST_F(StoreNotice, ADamagedStoreIsToldOnceWithTheNameItWasKeptUnder) {
  const std::string path = TemporaryPath("prefs.sqlite3");
  // 8192 bytes of one letter lack the header of an SQLite file, so the store cannot be opened as a
  // database.
  std::ofstream(path) << std::string(8192, 'x');
  OpenMenuOn(path);
  std::string aside;
  // The test knows only the middle of the new name, so it searches the store's folder for it.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (entry.path().string().find(".damaged-") != std::string::npos) aside = entry.path().string();
  ASSERT_FALSE(aside.empty());
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), I18nText::GetI18nString("store_set_aside", aside));
  EXPECT_NE(NoticeText().find(aside), std::string::npos);

  t.world.input().Tap(Find("Store notice ok").GetComponent<engine::RectTransform>()->worldRect().center());
  t.Frames(20);
  EXPECT_FALSE(NoticeShown());
  OpenMenu();  // back from a game
  EXPECT_FALSE(NoticeShown());
}

TEST_F(StoreNotice, AStoreThatCannotKeepTheRunIsTold) {
  const std::string blocker = TemporaryPath("not a folder");
  // A plain file stands where the store's folder would have to be, so nothing can be created below
  // it.
  std::ofstream(blocker) << "x";
  const std::string path = blocker + "/prefs.sqlite3";
  OpenMenuOn(path);
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), I18nText::GetI18nString("store_not_kept", path));
  EXPECT_NE(NoticeText().find(path), std::string::npos);
}

TEST_F(StoreNotice, ASavedGameThatCannotBePlayedIsToldAndNotOffered) {
  rummy::core::GameState broken = rummy::core::GameState::NewGameState(2);
  // The same card is now in two hands. The game can still be written and decoded, but its cards no
  // longer add up.
  broken.players[0].cards.push_back(broken.players[1].cards.front());
  const std::string text = zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(broken));
  // The broken game must be in the file before OpenMenuOn() turns to the same file and loads the
  // menu.
  PlayerPrefs::UseFile(t.prefs);
  PlayerPrefs::SetString(rummy::SavedGame::KEY, text);
  OpenMenuOn(t.prefs);
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), I18nText::GetI18nString("saved_game_set_aside"));
  EXPECT_FALSE(Find("Resume button").activeSelf());
  // The text is kept unchanged under a second key, so the refused game is not lost.
  EXPECT_EQ(PlayerPrefs::GetString(rummy::SavedGame::UNREADABLE_KEY), text);
  OpenMenu();
  EXPECT_FALSE(NoticeShown());
}

TEST_F(StoreNotice, ASoundStoreTellsNothing) {
  // Same steps with an undamaged store, so the notices above come from the faults and not from the
  // set-up.
  OpenMenuOn(t.prefs);
  EXPECT_FALSE(NoticeShown());
}

}  // namespace
