/*
 * Checks how the texts follow the device's language: the lookup itself, the label components that
 * put a text into their Text, and the ad overlay. Tests that depend on the language set the
 * process environment through Locale first and then look up or build a fresh TestWorld, because
 * labels take their text as soon as they are added. The environment is shared by the whole process
 * and is not put back, so a new test has to choose its own language.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "menus/I18nText.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The language comes from the locale environment, read at each lookup.
struct Locale {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, so both are cleared; otherwise the settings
  // of the machine running the tests would win. There is no destructor: the language stays set
  // until the next Locale.
  explicit Locale(const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
  }
};

TEST(I18nText, LooksUpTextsInTheDeviceLanguageWithEnglishAsFallback) {
  struct Case {
    const char* lang;
    const char* key;
    std::string text;
  };
  // The region does not matter (de_AT reads German), a language without a table reads English, and
  // an unknown key comes back unchanged. Placeholders such as ${0} are left for the caller to
  // fill.
  const Case cases[] = {
      {"de_DE.UTF-8", "menu", "Hauptmenü"},
      {"de_AT.UTF-8", "you_lose", "Anderer Spieler hat gewonnen!"},
      {"de_DE.UTF-8", "get_free_jokers", "${0} Joker nehmen"},
      {"en_GB.UTF-8", "you_lose", "Another player is the winner!"},
      {"fr_FR.UTF-8", "menu", "Menu"},
      {"fr_FR.UTF-8", "difficulty", "Difficulty level"},
      {"C", "new_game", "New Game"},
      {"de_DE.UTF-8", "no_such_key", "no_such_key"},
      {"de_DE.UTF-8", "Menu", "Menu"},  // keys are case-sensitive
      {"en_US.UTF-8", "tut_step5",
       "When a player goes out, he receives game points based on the value of the remaining cards of other "
       "players. The points are calculated as follows:\r\nNumber cards are worth their face value. A joker is "
       "worth 20 points. After 5 game rounds, the player with the most points is the winner of the game."},
  };
  for (const Case& c : cases) {
    Locale locale(c.lang);
    EXPECT_EQ(I18nText::GetI18nString(c.key), c.text) << c.lang << " " << c.key;
  }
}

TEST(I18nText, BothLanguagesHoldTheSameKeys) {
  const auto& table = I18nText::I18N();
  ASSERT_EQ(table.size(), 2u);
  const auto& de = table.at(engine::SystemLanguage::German);
  const auto& en = table.at(engine::SystemLanguage::English);
  // Equal sizes and every German key found in English together prove equal key sets; the loop
  // alone would miss a key that only English has.
  EXPECT_EQ(de.size(), en.size());
  for (const auto& [key, text] : de) EXPECT_TRUE(en.contains(key)) << key;
}

TEST(I18nText, ALabelShowsTheTextOfItsKeyEachTimeItIsEnabled) {
  Locale locale("de_DE.UTF-8");
  TestWorld t;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& label = engine::ui::CreateText(canvas, "label", "new_game", 20);
  label.object().AddComponent<I18nText>();
  EXPECT_EQ(label.text, "Neues Spiel");
  label.object().SetActive(false);
  label.object().SetActive(true);  // a translation is no key: it stays
  EXPECT_EQ(label.text, "Neues Spiel");
}

TEST(I18Label, ShowsItsVariantForGermanAndRussianAndKeepsTheSceneTextOtherwise) {
  struct Case {
    const char* lang;
    std::optional<std::string> german, russian;
    std::string shown;
  };
  // An absent, empty or blank variant leaves the scene's "Volume", and so does a language other
  // than these two, even with both variants filled.
  const Case cases[] = {
      {"de_DE.UTF-8", "Lautstärke", "Громкость", "Lautstärke"},
      {"ru_RU.UTF-8", "Lautstärke", "Громкость", "Громкость"},
      {"ru_RU.UTF-8", "Lautstärke", "", "Volume"},
      {"ru_RU.UTF-8", "Lautstärke", std::nullopt, "Volume"},
      {"de_DE.UTF-8", "  ", "x", "Volume"},
      {"fr_FR.UTF-8", "Lautstärke", "Громкость", "Volume"},
  };
  for (const Case& c : cases) {
    Locale locale(c.lang);
    TestWorld t;
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto& label = engine::ui::CreateText(canvas, "label", "Volume", 20);
    // The label is read right afterwards without running a frame, so the variants must be in place
    // when the component first picks its text.
    label.object().AddComponentWith<I18Label>([&](I18Label& l) {
      l.textGerman = c.german;
      l.textRussian = c.russian;
    });
    EXPECT_EQ(label.text, c.shown) << c.lang;
  }
}

// The simulated ad network's overlay shows the game's texts once the start hooks have run,
// with the adapter's name and the seconds filled in.
TEST(I18nText, TheAdOverlaySpeaksTheDevicesLanguage) {
  struct Case {
    const char* lang;
    std::string close, countdown, servedBy;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "Schließen", "Belohnung in 5 s", "Ausgeliefert von Sim"},
      {"en_US.UTF-8", "Close", "Reward in 5 s", "Served by Sim"},
  };
  for (const Case& c : cases) {
    Locale locale(c.lang);
    TestWorld t;
    engine::World::RunStartHooks();
    adsdk::AdOverlay::Options options;
    options.kind = adsdk::AdOverlay::Kind::RewardedVideo;
    options.networkName = "Sim";
    // No frame runs after opening, so the countdown still stands at the full 5 seconds.
    options.videoSeconds = 5;
    adsdk::AdOverlay& overlay = adsdk::AdOverlay::Open(options);
    std::vector<std::string> texts;
    for (const engine::Text* text : overlay.object().GetComponentsInChildren<engine::Text>()) texts.push_back(text->text);
    // The overlay may hold further texts, in whatever order; only these three are required.
    EXPECT_THAT(texts, testing::IsSupersetOf({c.close, c.countdown, c.servedBy})) << c.lang;
    overlay.Close();
  }
}

}  // namespace
