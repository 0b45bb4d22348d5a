#include "menus/records/ScoreBoardScene.h"

#include <string>

#include "menus/BackgroundImageController.h"
#include "menus/BackgroundImages.h"
#include "menus/I18nText.h"
#include "menus/records/AvatarImages.h"
#include "menus/records/GlobalPlayerRankController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardController.h"
#include "menus/records/ScoreRowController.h"
#include "menus/KeyFocus.h"
#include "menus/notices/GlobalKeyInputHandler.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;

// Dark enough over any background colour that the light captions stay legible on it.
const Color kPanel{0.03f, 0.10f, 0.06f, 0.80f};
const Color kRow{1, 1, 1, 0.10f};
const Color kCaption{0.85f, 0.93f, 0.87f, 1};

// The panels fill the window between these margins (reference pixels from the top and the
// bottom edge), the board on the left, the statistics over the world rank on the right; the
// menu button lies below them.
constexpr float kTopMargin = 30, kBottomMargin = 110, kPanelGap = 30;
constexpr float kPanelsHeight = 720 - kTopMargin - kBottomMargin;
constexpr float kStatisticsHeight = 240;
constexpr float kBoardRowPitch = 48;

// The offset from the window's centre of a panel of `height` whose top lies `top` below the
// panels' top edge.
engine::Vector2 PanelOffset(float x, float top, float height) {
  return {x, 360 - kTopMargin - top - height / 2};
}

// A text label whose scene text is a key of the built-in texts.
engine::Text& Caption(engine::SceneObject& parent, const std::string& key, float size, Color color) {
  auto& text = ui::CreateText(parent, key, key, size, color);
  text.object().AddComponent<I18nText>();
  return text;
}

// A caption on the left of a panel line and its value on the right; returns the value label.
engine::Text& ValueLine(engine::SceneObject& panel, const std::string& key, float y) {
  auto& caption = Caption(panel, key, 26, kCaption);
  caption.alignment = engine::TextAlign::Left;
  ui::Layout(caption).Place({0, 1}, {200, y}, {360, 40});
  auto& value = ui::CreateText(panel, key + " value", "-", 28, Color::White());
  value.bold = true;
  value.alignment = engine::TextAlign::Right;
  ui::Layout(value).Place({1, 1}, {-110, y}, {180, 40});
  return value;
}

engine::SceneObject& TitledPanel(engine::SceneObject& canvas, const std::string& key, engine::Vector2 offset,
                                 engine::Vector2 size) {
  auto& panel = ui::CreatePanel(canvas, key + " panel", kPanel);
  ui::Layout(panel).Place({0.5f, 0.5f}, offset, size);
  auto& title = Caption(panel.object(), key, 32, Color::White());
  title.bold = true;
  ui::Layout(title).Place({0.5f, 1}, {0, -34}, {size.x - 40, 48});
  return panel.object();
}

void BuildBoard(engine::SceneObject& canvas) {
  auto& panel = TitledPanel(canvas, "best_players", PanelOffset(-300, 0, kPanelsHeight), {520, kPanelsHeight});
  auto& board = panel.AddComponent<ScoreBoardController>();
  board.avatarImages = AvatarImages::Default();
  for (std::size_t i = 0; i < ScoreBoardController::MAX_SCORES; ++i) {
    auto& rowBack = ui::CreatePanel(panel, "row " + std::to_string(i + 1), kRow);
    ui::Layout(rowBack).Place({0.5f, 1}, {0, -90.0f - kBoardRowPitch * static_cast<float>(i)}, {460, 44});
    auto& place = ui::CreateText(rowBack.object(), "place", std::to_string(i + 1) + ".", 24, kCaption);
    place.alignment = engine::TextAlign::Left;
    ui::Layout(place).Place({0, 0.5f}, {40, 0}, {50, 40});
    auto& row = rowBack.object().AddComponent<ScoreRowController>();
    row.image = &ui::CreateImage(rowBack.object(), "avatar", Color::White());
    ui::Layout(*row.image).Place({0, 0.5f}, {110, 0}, {40, 40});
    row.scoreLabel = &ui::CreateText(rowBack.object(), "score", "0000", 30, Color::White());
    row.scoreLabel->bold = true;
    row.scoreLabel->alignment = engine::TextAlign::Right;
    ui::Layout(*row.scoreLabel).Place({1, 0.5f}, {-90, 0}, {150, 40});
    board.rows.push_back(&row);
  }
  auto& back = ui::CreateButton(canvas, "menu button", "menu");
  back.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  ui::Layout(back).Place({0, 0}, {140, 55}, {220, 62});
  back.onClick.AddListener([&board] { board.LoadMainMenuScene(); });
  canvas.AddComponent<GlobalKeyInputHandler>().onEscape.AddListener([&board] { board.LoadMainMenuScene(); });
  canvas.AddComponent<KeyFocus>();
}

void BuildStatistics(engine::SceneObject& canvas) {
  auto& panel = TitledPanel(canvas, "game_stats", PanelOffset(300, 0, kStatisticsHeight), {560, kStatisticsHeight});
  auto& stats = panel.AddComponent<PlayerStatisticsController>();
  stats.gamesStarted = &ValueLine(panel, "games_started", -95);
  stats.gamesWon = &ValueLine(panel, "games_won", -140);
  stats.gamesLost = &ValueLine(panel, "games_lost", -185);
}

void BuildWorldRank(engine::SceneObject& canvas) {
  constexpr float top = kStatisticsHeight + kPanelGap, height = kPanelsHeight - top;
  auto& panel = TitledPanel(canvas, "world_rank", PanelOffset(300, top, height), {560, height});
  auto& rank = panel.AddComponent<v2::scripts::GlobalPlayerRankController>();
  rank.playerPoints = &ValueLine(panel, "your_points", -95);
  rank.worldRankPlace = &ValueLine(panel, "world_rank", -140);
  rank.pointsUntilLevelUp = &ValueLine(panel, "points_until_next_rank", -185);
  rank.overallPlayers = &ValueLine(panel, "world_overall_players", -230);
  auto& notice = ui::CreateText(panel, "No connection", "", 22, kCaption);
  ui::Layout(notice).Place({0.5f, 1}, {0, -272}, {520, 36});
  rank.connectionNotice = &notice;
}

}  // namespace

void BuildScoreBoardScene(engine::World&) {
  auto& cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  const Color background = BackgroundImages().defaultColor;
  cameraObject.AddComponent<engine::Camera>().backgroundColor = background;

  auto& canvas = ui::CreateCanvas("Canvas");
  // The background colour chosen in the settings, as in every scene.
  auto& cloth = ui::CreateImage(canvas, "Background", background);
  cloth.raycastTarget = false;
  ui::Layout(cloth).Stretch();
  cloth.object().AddComponent<BackgroundImageController>();
  BuildBoard(canvas);
  BuildStatistics(canvas);
  BuildWorldRank(canvas);
}

}  // namespace rummy
