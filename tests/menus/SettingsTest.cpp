/*
 * Changes the settings by direct calls of the static setters, through the widgets of a panel built
 * by itself, and through taps on the whole main menu, then checks that stored values, labels and
 * colours agree. The fixture gives each of its tests its own world and reloads the settings before
 * the body runs. Tests that build a scene or panel put any stored values in place first, then step
 * frames, because labels, button colours and backgrounds are brought up to date while frames run.
 * The check of the ink's contrast is plain arithmetic and needs no world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/BackgroundImageController.h"
#include "menus/ContrastInk.h"
#include "menus/GameConfigDialogController.h"
#include "menus/GameSettingsController.h"
#include "menus/I18nText.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/SettingsPanels.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Color;
using engine::PlayerPrefs;
using rummy::GameConfigDialogController;
using testing_support::TestWorld;

struct SettingsTest : ::testing::Test {
  // A member is constructed before the constructor's body, so Reload() already meets this test's
  // world.
  TestWorld t;
  // Each test starts as a fresh run with an empty store would.
  SettingsTest() { GameSettingsController::Reload(); }
  engine::Vector2 Centre(const engine::SceneObject& o) {
    return o.GetComponent<engine::RectTransform>()->worldRect().center();
  }
  // The name has to be in the loaded scene, because the found pointer is used unchecked. The
  // rectangle is in the coordinates that Tap() takes, so its edges and centre can be tapped
  // directly.
  engine::Rect RectOf(const std::string& name) {
    return t.world.Find(name)->GetComponent<engine::RectTransform>()->worldRect();
  }
};

TEST_F(SettingsTest, FirstStartReadsTheDefaults) {
  EXPECT_EQ(GameConfigDialogController::NumberOfPlayers(), 4);
  EXPECT_EQ(GameConfigDialogController::Difficulty(), 0.0f);
  EXPECT_EQ(GameSettingsController::AudioVolume(), 1.0f);
  EXPECT_EQ(GameSettingsController::BackgroundImageIndex(), 0);
  // An unset colour reads as all zero, alpha included, and in that state ColorOrDefault() hands
  // back the caller's colour, as the next line checks.
  EXPECT_EQ(GameSettingsController::Color(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(GameSettingsController::ColorOrDefault({0.1f, 0.2f, 0.3f, 1}), (Color{0.1f, 0.2f, 0.3f, 1}));
}

// Only the two ends are held: 0.15 at difficulty 0 and 0.05 at difficulty 1. The values between
// them are not fixed here.
TEST_F(SettingsTest, TheHelpFactorFallsWithTheDifficulty) {
  GameConfigDialogController::SetDifficulty(0);
  EXPECT_NEAR(GameConfigDialogController::CardHelpFactor(), 0.15f, 1e-6);
  GameConfigDialogController::SetDifficulty(1);
  EXPECT_NEAR(GameConfigDialogController::CardHelpFactor(), 0.05f, 1e-6);
}

TEST_F(SettingsTest, ThePlayersLabelRoundsWhileTheStoredCountIsTruncated) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& dialog = rummy::BuildGameConfigPanel(canvas, {0, 0});
  t.Frames(1);
  EXPECT_EQ(dialog.numberOfPlayersValue->text, "4");
  // Lets the slider rest between two counts. At 3.6 the label rounds to "4" while the stored count
  // is cut to 3, so the two may differ by one player.
  dialog.numberOfPlayerSlider->wholeNumbers = false;
  dialog.numberOfPlayerSlider->SetValue(3.6f);
  EXPECT_EQ(dialog.numberOfPlayersValue->text, "4");
  EXPECT_EQ(GameConfigDialogController::NumberOfPlayers(), 3);
  dialog.difficultySlider->SetValue(0.37f);
  EXPECT_EQ(GameConfigDialogController::Difficulty(), 0.37f);  // no rounding
}

TEST_F(SettingsTest, TheDialogStartsFromTheStoredValues) {
  // Both values are stored before the panel is built, since the panel takes its slider positions
  // from the store. They differ from the defaults of 4 and 0, so a panel that ignored the store
  // would fail.
  GameConfigDialogController::SetNumberOfPlayers(2);
  GameConfigDialogController::SetDifficulty(0.5f);
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& dialog = rummy::BuildGameConfigPanel(canvas, {0, 0});
  t.Frames(1);
  EXPECT_EQ(dialog.numberOfPlayerSlider->value(), 2);
  EXPECT_EQ(dialog.numberOfPlayersValue->text, "2");
  EXPECT_EQ(dialog.difficultySlider->value(), 0.5f);
  // The pace starts in the middle, the normal pace, while nothing is stored.
  EXPECT_EQ(dialog.speedSlider->value(), 1);
}

TEST_F(SettingsTest, TapsOnTheMenuPanelsChangeTheStoredValues) {
  t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
  t.world.LoadScene("MainMenu");
  t.Frames(2);
  auto& input = t.world.input();
  // Left end of the players slider: two players.
  const engine::Rect players = RectOf("NumberOfPlayersSlider");
  // Two pixels inside the edge, so that the tap still meets the slider. The count comes out as
  // exactly 2 all the same, while the sliders without steps below are compared within 0.01.
  input.Tap({players.x + 2, players.center().y});
  // Right end of the difficulty slider: hard.
  const engine::Rect difficulty = RectOf("DifficultySlider");
  input.Tap({difficulty.xMax() - 1, difficulty.center().y});
  // Left end of the speed slider: slow.
  const engine::Rect speed = RectOf("SpeedSlider");
  input.Tap({speed.x + 2, speed.center().y});
  // The middle of the volume slider: half volume, applied at once.
  const engine::Rect volume = RectOf("VolumeSlider");
  input.Tap({volume.center().x, volume.center().y});
  // The top right of the colour square: a full, bright colour of the current hue.
  const engine::Rect square = RectOf("SaturationValue");
  // The rectangle's y grows upwards, so yMax() is the bright edge and xMax() the fully saturated
  // one.
  input.Tap({square.xMax() - 1, square.yMax() - 1});
  t.Frames(2);
  EXPECT_EQ(GameConfigDialogController::NumberOfPlayers(), 2);
  EXPECT_EQ(t.world.Find("NumberOfPlayersValue")->GetComponent<engine::Text>()->text, "2");
  EXPECT_NEAR(GameConfigDialogController::Difficulty(), 1.0f, 0.01f);
  EXPECT_EQ(GameConfigDialogController::GameSpeed(), GameConfigDialogController::Speed::Slow);
  EXPECT_NEAR(GameSettingsController::AudioVolume(), 0.5f, 0.01f);
  EXPECT_NEAR(engine::Audio::volume(), 0.5f, 0.01f);
  // Picking a colour stores an alpha of 1, which sets it apart from the unset colour, whose alpha
  // is 0.
  EXPECT_EQ(PlayerPrefs::GetFloat("color_a"), 1.0f);
  const Color chosen = GameSettingsController::Color();
  // The hue is whatever the picker stood at, so the test cannot say which channel is the
  // brightest. At full brightness the largest of the three is 1 in every hue.
  EXPECT_NEAR(std::max({chosen.r, chosen.g, chosen.b}), 1.0f, 0.01f);
  // Every background follows the chosen colour within a frame, the preview too.
  const Color background = t.world.Find("Background")->GetComponent<engine::SpriteRenderer>()->color;
  EXPECT_TRUE(GameSettingsController::SameColor(background, chosen));
  const Color preview = t.world.Find("Preview")->GetComponent<engine::Image>()->color;
  EXPECT_TRUE(GameSettingsController::SameColor(preview, chosen));
}

TEST_F(SettingsTest, TheColourSymbolsAreOnUntilTheirButtonSwitchesThemOff) {
  EXPECT_TRUE(GameSettingsController::ColourSymbols());
  t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
  t.world.LoadScene("MainMenu");
  t.Frames(2);
  const auto stateText = [&] {
    // The state is the first text found below the button, looked up anew at each call. It is
    // compared with the game's own translation, so the test does not depend on the language it
    // runs in.
    return t.world.Find("ColourSymbolsButton")->GetComponentsInChildren<engine::Text>().front()->text;
  };
  EXPECT_EQ(stateText(), I18nText::GetI18nString("on"));
  t.world.input().Tap(RectOf("ColourSymbolsButton").center());
  t.Frames(1);
  EXPECT_FALSE(GameSettingsController::ColourSymbols());
  EXPECT_EQ(stateText(), I18nText::GetI18nString("off"));
}

TEST_F(SettingsTest, TheOpponentsButtonsStoreTheChoiceAndLightTheChosenOne) {
  using Opponents = GameConfigDialogController::Opponents;
  EXPECT_EQ(GameConfigDialogController::OpponentsChoice(), Opponents::Classic);
  t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
  t.world.LoadScene("MainMenu");
  t.Frames(2);
  const auto colourOf = [&](const std::string& button) {
    return t.world.Find(button)->GetComponent<engine::Image>()->color;
  };
  // The two colours must differ to begin with, or the comparisons after the taps would hold
  // whatever was lit.
  EXPECT_NE(colourOf("ClassicOpponentsButton"), colourOf("StrongOpponentsButton"));
  // Both colours are learnt from the start, when Classic is known to be the choice, so the test
  // holds no colour values of its own. The copies stay as they are while the buttons change.
  const Color lit = colourOf("ClassicOpponentsButton");
  const Color plain = colourOf("StrongOpponentsButton");
  t.world.input().Tap(RectOf("StrongOpponentsButton").center());
  t.Frames(1);
  EXPECT_EQ(GameConfigDialogController::OpponentsChoice(), Opponents::Strong);
  EXPECT_EQ(colourOf("StrongOpponentsButton"), lit);
  EXPECT_EQ(colourOf("ClassicOpponentsButton"), plain);
  t.world.input().Tap(RectOf("ClassicOpponentsButton").center());
  t.Frames(1);
  EXPECT_EQ(GameConfigDialogController::OpponentsChoice(), Opponents::Classic);
  EXPECT_EQ(colourOf("ClassicOpponentsButton"), lit);
}

TEST_F(SettingsTest, AStoredOpponentsNumberOfNoKindReadsAsClassic) {
  // Written straight into the store, past the setter, as a value of no known kind would be found
  // there. No Reload() follows, so the choice is read from the store at each call: 7 gives
  // Classic, 1 gives Strong.
  PlayerPrefs::SetInt("opponents", 7);
  EXPECT_EQ(GameConfigDialogController::OpponentsChoice(), GameConfigDialogController::Opponents::Classic);
  PlayerPrefs::SetInt("opponents", 1);
  EXPECT_EQ(GameConfigDialogController::OpponentsChoice(), GameConfigDialogController::Opponents::Strong);
}

TEST_F(SettingsTest, AColourWithAlphaBelowOneShowsInThePreviewButNotOnOtherBackgroundsUntilRestart) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  const Color sceneColor{0, 0.5f, 0, 1};  // the scenes' background colour, as in the game
  auto& settings = rummy::BuildGameSettingsPanel(canvas, {0, 0}, sceneColor);
  // Stands for a background outside the settings panel. It starts in the scene's green, so that
  // keeping this colour can be told from taking the red chosen below.
  auto& other = engine::ui::CreateImage(canvas, "OtherBackground", sceneColor);
  other.object().AddComponent<BackgroundImageController>();
  t.Frames(1);
  const Color translucent{0.8f, 0.1f, 0.1f, 0.5f};
  settings.colorPicker->SetColor(translucent);
  t.Frames(2);
  EXPECT_TRUE(GameSettingsController::SameColor(settings.background->color, translucent));
  EXPECT_EQ(other.color, sceneColor);
  // The next run reads the stored colour with alpha 1, so it applies to every background.
  GameSettingsController::Reload();
  // The white given here differs from the chosen red, so getting red back shows that the stored
  // colour was used and not the fallback.
  const Color next = GameSettingsController::ColorOrDefault({1, 1, 1, 1});
  EXPECT_TRUE(GameSettingsController::SameColor(next, {translucent.r, translucent.g, translucent.b, 1}));
}

TEST_F(SettingsTest, TheStoredVolumeIsAppliedAtStart) {
  GameSettingsController::SetAudioVolume(0.3f);
  // Moves the playing volume away from the stored 0.3, so that only the start hooks can bring it
  // back.
  engine::Audio::SetVolume(1);
  engine::World::RunStartHooks();
  EXPECT_NEAR(engine::Audio::volume(), 0.3f, 1e-6);
}

// Every colour the picker can give, in steps of a twentieth per channel: the caption's ink
// reaches 4.5:1 against it.
TEST(ContrastInkTest, EveryBackgroundColourGetsAnInkOfAtLeastTheLeastContrast) {
  // The greatest ratio there is, black against white, so the first colour tested can only lower it
  // or leave it.
  float worst = 21;
  // Whole-number counters reach both 0 and 1 exactly in every channel: 21 steps each, 9261 colours
  // in all.
  for (int r = 0; r <= 20; ++r)
    for (int g = 0; g <= 20; ++g)
      for (int b = 0; b <= 20; ++b) {
        const Color background{r / 20.0f, g / 20.0f, b / 20.0f, 1};
        worst = std::min(worst, ContrastInk::ContrastRatio(ContrastInk::InkFor(background), background));
      }
  EXPECT_GE(worst, ContrastInk::LEAST_CONTRAST);
  // Two known points hold the ratio itself: white on black is (1 + 0.05) / (0 + 0.05) = 21, and a
  // colour on itself is 1. Without them a wrong formula could pass the loop.
  EXPECT_NEAR(ContrastInk::ContrastRatio(Color::White(), Color::Black()), 21, 0.01f);
  EXPECT_NEAR(ContrastInk::ContrastRatio(Color::White(), Color::White()), 1, 0.001f);
}

TEST_F(SettingsTest, ACaptionOnTheBackgroundSwitchesItsInkWithTheChosenColour) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& caption = engine::ui::CreateText(canvas, "Title", "Rummy", 40, Color::White());
  // The colour given is the scene's own background, which decides the ink as long as no colour is
  // chosen. The two choices that follow make the ink switch to dark and back again.
  ContrastInk::On(caption, {0.11f, 0.40f, 0.24f, 1});
  t.Frames(1);
  EXPECT_EQ(caption.color, ContrastInk::LIGHT_INK) << "on the scene's dark green";
  GameSettingsController::SetColor({0.95f, 0.95f, 0.80f, 1});
  t.Frames(1);
  EXPECT_EQ(caption.color, ContrastInk::DARK_INK) << "on a chosen cream";
  GameSettingsController::SetColor({0.10f, 0.10f, 0.45f, 1});
  t.Frames(1);
  EXPECT_EQ(caption.color, ContrastInk::LIGHT_INK) << "on a chosen dark blue";
}

}  // namespace

TEST_F(SettingsTest, TheChosenLanguageShowsAtOnceAndSystemFollowsTheDeviceAgain) {
  // These two come before LANG when the locale is looked up, so LANG decides only once both are
  // gone.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
  t.world.LoadScene("MainMenu");
  t.Frames(2);
  // Looked up anew at each call, because a change of language builds the menu again and a text
  // kept from before would belong to the old one.
  const auto title = [&] { return t.world.Find("Settings")->GetComponent<engine::Text>()->text; };
  const auto newGame = [&] { return t.world.Find("new_game")->GetComponent<engine::Text>()->text; };
  ASSERT_EQ(title(), "Settings");
  struct Step {
    const char* button;
    const char* stored;  // absent when empty
    const char* title;
    const char* newGame;
  };
  // The order matters: German comes first so that the step to English shows a change. On this
  // English device the last step shows the same texts as the second, and only the emptied setting
  // tells them apart.
  const Step steps[] = {
      {"Language Deutsch", "de", "Einstellungen", "Neues Spiel"},
      {"Language English", "en", "Settings", "New Game"},
      {"Language language_system", "", "Settings", "New Game"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    t.world.input().Tap(RectOf(step.button).center());
    t.Frames(2);  // the menu is built anew in the chosen language
    EXPECT_EQ(PlayerPrefs::GetAsText(I18nText::LANGUAGE_KEY, ""), step.stored);
    EXPECT_EQ(title(), step.title);
    EXPECT_EQ(newGame(), step.newGame);
  }
  // The choice holds whatever the device says; a value the game does not know follows it.
  setenv("LANG", "de_DE.UTF-8", 1);
  // The device is German now and the choice English, so an English text can come only from the
  // choice.
  I18nText::ChooseLanguage(engine::SystemLanguage::English);
  EXPECT_EQ(I18nText::GetI18nString("new_game"), "New Game");
  PlayerPrefs::SetString(I18nText::LANGUAGE_KEY, "xx");
  EXPECT_EQ(I18nText::GetI18nString("new_game"), "Neues Spiel");
  EXPECT_EQ(t.log.Count("Unknown language setting \"xx\": following the system"), 1);
  // The environment outlives the test, and later tests in the same process would otherwise run in
  // German.
  setenv("LANG", "en_US.UTF-8", 1);
}
