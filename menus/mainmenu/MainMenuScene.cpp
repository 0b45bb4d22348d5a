#include "menus/mainmenu/MainMenuScene.h"

#include <functional>
#include <string>

#include "ads/GamePlacements.h"
#include "helpers/view/BackgroundScaler.h"
#include "menus/BackgroundImageController.h"
#include "menus/BackgroundImages.h"
#include "menus/ContrastInk.h"
#include "menus/I18nText.h"
#include "menus/SettingsPanels.h"
#include "menus/jokers/JokerDialogs.h"
#include "menus/mainmenu/MainMenuController.h"
#include "menus/KeyFocus.h"
#include "menus/notices/GlobalKeyInputHandler.h"
#include "menus/notices/NoticeBuilders.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UiBuilder.h"
#include "menus/DialogBuilder.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;

engine::Button& KeyButton(engine::SceneObject& parent, const std::string& name, const std::string& key,
                          engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                          Color color = {0.96f, 0.95f, 0.90f, 1}) {
  auto& button = ui::CreateButton(parent, name, key, color);
  button.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  ui::Layout(button).Place(anchor, offset, size);
  return button;
}

DialogController& BuildLeaveQuestion(engine::SceneObject& canvas, MainMenuController& menu) {
  BuiltQuestion question =
      BuildQuestion(canvas, "Exit dialog", "exit_game", {"Exit yes", "yes"}, {"Exit cancel", "cancel"});
  question.yes.onClick.AddListener([&menu] { menu.ExitGame(); });
  return question.dialog;
}

// Asked before a new game replaces the one in progress; Cancel keeps it.
DialogController& BuildNewGameQuestion(engine::SceneObject& canvas, MainMenuController& menu) {
  BuiltQuestion question = BuildQuestion(canvas, "New game question", "new_game_question", {"New game yes", "ok"},
                                         {"New game cancel", "cancel"});
  question.yes.onClick.AddListener([&menu] { menu.StartNewGame(); });
  return question.dialog;
}

}  // namespace

void BuildMainMenuScene(engine::World&) {
  const BackgroundImages backgrounds;
  auto& cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.05f, 0.15f, 0.09f, 1};

  auto& background = engine::SceneObject::Create("Background");
  background.localPosition = {0, 0, 10};
  auto& sprite = background.AddComponent<engine::SpriteRenderer>();
  sprite.color = backgrounds.defaultColor;
  sprite.size = {16, 9};
  background.AddComponent<BackgroundScaler>();
  background.AddComponent<BackgroundImageController>();

  auto& canvas = ui::CreateCanvas("Canvas");
  auto& title = ui::CreateText(canvas, "Title", "Rummy", 64, Color::White());
  title.bold = true;
  ui::Layout(title).Place({0.5f, 1}, {0, -62}, {600, 90});
  ContrastInk::On(title, backgrounds.defaultColor);
  BuildGameConfigPanel(canvas, {-285, -15});
  BuildGameSettingsPanel(canvas, {285, -15}, backgrounds.defaultColor);

  auto& buttons = ui::CreateRect(canvas, "Menu buttons");
  buttons.Place({0.5f, 0}, {0, 48}, {1090, 64});
  auto& newGame = KeyButton(buttons.object(), "New game button", "new_game", {0, 0.5f}, {125, 0}, {250, 62},
                            {0.98f, 0.80f, 0.30f, 1});
  auto& resume = KeyButton(buttons.object(), "Resume button", "resume_game", {0, 0.5f}, {405, 0}, {250, 62});
  auto& scores = KeyButton(buttons.object(), "Score board button", "best_players", {0, 0.5f}, {685, 0}, {250, 62});
  auto& leave = KeyButton(buttons.object(), "Leave button", "leave", {0, 0.5f}, {965, 0}, {250, 62});

  auto& howToPlay = KeyButton(canvas, "How to play button", "how_to_play", {0, 1}, {150, -40}, {250, 52});
  // The version in the top-right corner, clear of the buttons along the bottom.
  auto& version = *BuildVersionLabel(canvas).GetComponent<engine::Text>();
  ui::Layout(version).Place({1, 1}, {-175, -22}, {320, 28});
  ContrastInk::On(version, backgrounds.defaultColor);
  // No other game to point to yet: the panel stays hidden.
  const std::vector<GameSuggestion> gameSuggestions;
  auto& suggestions = BuildGameSuggestionsPanel(canvas, gameSuggestions);
  BuildNewAppNotice(canvas);
  auto& menu = canvas.AddComponentWith<MainMenuController>([&](MainMenuController& m) {
    m.resumeGameButton = &resume.object();
    m.gameSuggestions = gameSuggestions.empty() ? nullptr : &suggestions;
  });
  DialogController& question = BuildLeaveQuestion(canvas, menu);
  menu.newGameQuestion = &BuildNewGameQuestion(canvas, menu);
  // Escape (the back button) asks whether to leave; with the question open, Escape is the
  // question's and takes it back.
  cameraObject.AddComponent<GlobalKeyInputHandler>().onEscape.AddListener([&question] { question.Show(); });
  cameraObject.AddComponent<KeyFocus>().firstChoice = &newGame;
  newGame.onClick.AddListener([&menu] { menu.NewGameClicked(); });
  resume.onClick.AddListener([&menu] { menu.ResumeSavedGame(); });
  scores.onClick.AddListener([&menu] { menu.ShowScoreBoard(); });
  howToPlay.onClick.AddListener([&menu] { menu.ShowHowToPlay(); });
  leave.onClick.AddListener([&question] { question.Show(); });

  // The day's free jokers go into the reserve, which the table's joker control spends.
  BuildFreeJokerDialog(canvas, nullptr);
  // Last, so that it lies over everything at the first start.
  BuildConsentDialog(canvas);
  // Over the consent dialog: it says why the consent is asked again after a damaged store.
  BuildStoreNotice(canvas);
  zolb::AdMediator::CreateAdMediatorObject();
}

}  // namespace rummy
