/*
 * Builds the screen shown between rounds and at the end of a game: a board with one row of points
 * per player, three buttons and a winner and a loser dialog. The helpers lay out the widgets and
 * return references, which BuildGameStatsScene gathers and hands to one GameSummaryController.
 * Buttons, Escape and dialogs then all call that controller, so it is created after the widgets it
 * points to and before the listeners that capture it. The listeners hold it by reference, so it
 * must live as long as they can fire.
 */
#include "summary/GameStatsScene.h"

#include <string>

#include "menus/BackgroundImageController.h"
#include "menus/BackgroundImages.h"
#include "menus/ContrastInk.h"
#include "menus/I18nText.h"
#include "menus/records/AvatarImages.h"
#include "menus/scenes/HintsUsed.h"
#include "menus/KeyFocus.h"
#include "menus/notices/GlobalKeyInputHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "menus/DialogBuilder.h"
#include "summary/GameSummaryController.h"
#include "menus/records/PlayerAvatarImageController.h"
#include "summary/PlayerPointSummaryController.h"
#include "table/art/TableArt.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;

// Dark enough over any background colour that the light texts on it stay legible.
const Color kPanel{0.03f, 0.10f, 0.06f, 0.80f};
const Color kCaption{0.86f, 0.94f, 0.88f, 1};
// Horizontal places inside a row: round r + 1 stands at 190 + 130 * r, so the fourth is at 580.
// The total's place is fixed and does not move with MAX_GAME_ROUNDS, so a change in the number of
// rounds needs these values checked together.
constexpr float kFirstCell = 190, kCellPitch = 130, kTotalAt = 890;
// The rows lie this far inside the board, so the header moves by as much to stand over them.
constexpr float kRowInset = 20;

// The key serves as the object's name and as its first text. I18nText has to sit on the text's own
// object, which is why KeyButton below looks for the label inside the button.
engine::Text& KeyText(engine::SceneObject& parent, const std::string& key, float size, Color color) {
  auto& text = ui::CreateText(parent, key, key, size, color);
  text.object().AddComponent<I18nText>();
  return text;
}

engine::Button& KeyButton(engine::SceneObject& parent, const std::string& name, const std::string& key,
                          engine::Vector2 offset, Color color = {0.96f, 0.95f, 0.90f, 1}) {
  auto& button = ui::CreateButton(parent, name, key, color);
  // The label is a child of the button, and front() needs at least one Text there.
  button.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  // Offsets count from the bottom middle. At a width of 240, buttons at -300, 0 and 300 keep gaps
  // of 60.
  ui::Layout(button).Place({0.5f, 0}, offset, {240, 64});
  return button;
}

// The labels are children of the board, not of the rows, so each x is the row's own value plus
// kRowInset: round 1 stands at 20 + 190 = 210. At y -40 and 36 high they end at -58, just above
// the rows, which begin at -60.
void BuildHeader(engine::SceneObject& board) {
  for (int r = 0; r < core::GameState::MAX_GAME_ROUNDS; ++r) {
    auto& round = ui::CreateText(board, "Round " + std::to_string(r + 1), std::to_string(r + 1), 26, kCaption);
    ui::Layout(round).Place({0, 1}, {kRowInset + kFirstCell + kCellPitch * static_cast<float>(r), -40}, {110, 36});
  }
  auto& total = ui::CreateText(board, "Total", "\u03a3", 30, kCaption);
  total.bold = true;
  ui::Layout(total).Place({0, 1}, {kRowInset + kTotalAt, -40}, {140, 36});
}

// Returns the row's controller, already wired to the widgets made here. `index` is 0 for the top
// row.
PlayerPointSummaryController& BuildRow(engine::SceneObject& rows, int index) {
  auto& row = ui::CreatePanel(rows, "Row " + std::to_string(index + 1), {1, 1, 1, 0.08f});
  row.raycastTarget = false;
  // The offset names the row's centre: 510 is half of 1020 and -40 half of 80. A pitch of 92
  // leaves 12 between rows, and the fourth ends at -356, within the 380 that the Rows area has.
  ui::Layout(row).Place({0, 1}, {510, -40.0f - 92.0f * static_cast<float>(index)}, {1020, 80});
  auto& avatar = ui::CreateImage(row.object(), "Avatar", Color::White());
  avatar.raycastTarget = false;
  ui::Layout(avatar).Place({0, 0.5f}, {60, 0}, {64, 64});
  std::vector<engine::Text*> cells;
  for (int r = 0; r < core::GameState::MAX_GAME_ROUNDS; ++r) {
    auto& cell = ui::CreateText(row.object(), "Round cell " + std::to_string(r + 1), "", 34, Color::White());
    ui::Layout(cell).Place({0, 0.5f}, {kFirstCell + kCellPitch * static_cast<float>(r), 0}, {120, 50});
    // Kept in round order, so index r in the controller's `points` is round r + 1.
    cells.push_back(&cell);
  }
  auto& total = ui::CreateText(row.object(), "Total", "00000", 38, Color::White());
  total.bold = true;
  ui::Layout(total).Place({0, 0.5f}, {kTotalAt, 0}, {150, 50});
  auto& laurels = ui::CreateImage(row.object(), "Laurels", {1.0f, 0.84f, 0.30f, 1}, TableArt::Laurels());
  laurels.raycastTarget = false;
  ui::Layout(laurels).Place({0, 0.5f}, {985, 0}, {56, 56});
  // Starts hidden; the controller gets the pointer below and can still reach it.
  laurels.object().SetActive(false);
  return row.object().AddComponentWith<PlayerPointSummaryController>([&](PlayerPointSummaryController& c) {
    c.AvatarImages = AvatarImages::Default();
    c.image = &avatar;
    c.points = cells;
    c.pointsSum = &total;
    c.laurels = &laurels;
  });
}

// The end-of-game titles are long sentences ("Anderer Spieler hat gewonnen!"): a wider panel
// and a smaller font keep them on one centred line inside the panel's margin.
void FitTitleOnOneLine(engine::SceneObject& panel, const std::string& titleKey) {
  // The title gets 660 - 2 * 30 = 600. The panel must have a RectTransform. It is widened even
  // when no title is found under the key, and then the font stays as it was.
  constexpr float kWidth = 660, kMargin = 30;
  auto& rect = *panel.GetComponent<engine::RectTransform>();
  rect.sizeDelta.x = kWidth;
  engine::SceneObject* title = panel.FindChild(titleKey);
  if (!title) return;
  auto* text = title->GetComponent<engine::Text>();
  text->fontSize = 30;
  text->alignment = engine::TextAlign::Center;
  ui::Layout(*text).sizeDelta.x = kWidth - 2 * kMargin;
}

}  // namespace

// Called once per showing of the scene. `world` is used only to look up what the finished game
// handed over; the widgets hang from the camera object and the canvas.
void BuildGameStatsScene(engine::World& world) {
  auto& cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  cameraObject.AddComponent<engine::Camera>().backgroundColor = BackgroundImages().defaultColor;

  auto& canvas = ui::CreateCanvas("Canvas");
  auto& cloth = ui::CreateImage(canvas, "Background", BackgroundImages().defaultColor);
  cloth.raycastTarget = false;
  ui::Layout(cloth).Stretch();
  cloth.object().AddComponent<BackgroundImageController>();
  auto& title = KeyText(canvas, "game_stats", 44, Color::White());
  title.bold = true;
  ui::Layout(title).Place({0.5f, 1}, {0, -50}, {800, 60});
  ContrastInk::On(title, BackgroundImages().defaultColor);

  auto& board = ui::CreatePanel(canvas, "Summary", kPanel);
  board.raycastTarget = false;
  ui::Layout(board).Place({0.5f, 0.5f}, {0, 20}, {1060, 470});
  BuildHeader(board.object());
  auto& rows = ui::CreateRect(board.object(), "Rows");
  // The board is 1060 wide and this area 1020, centred, which leaves the 20 on each side that
  // kRowInset stands for. Change the three together.
  rows.Place({0.5f, 1}, {0, -250}, {1020, 380});
  std::vector<PlayerPointSummaryController*> rowControllers;
  for (int i = 0; i < 4; ++i) rowControllers.push_back(&BuildRow(rows.object(), i));

  // How much help the game has had so far: the hints asked for since it was started.
  if (const int hints = HintsUsed(); hints > 0) {
    // With no hints the line is left out altogether. The text joins a translated phrase and a
    // number, so it is looked up here once instead of through an I18nText component. It ends at
    // 103, above the buttons' upper edge at 92.
    auto& used = ui::CreateText(canvas, "Hints used", I18nText::GetI18nString("hints_used") + std::to_string(hints), 22,
                                kCaption);
    ui::Layout(used).Place({0.5f, 0}, {0, 118}, {800, 30});
  }

  auto& play = KeyButton(canvas, "Play button", "play", {300, 60}, {0.98f, 0.80f, 0.30f, 1});
  auto& menu = KeyButton(canvas, "Menu button", "menu", {-300, 60});
  auto& scores = KeyButton(canvas, "Score board button", "best_players", {0, 60});

  BuiltDialog winner = BuildDialog(canvas, "Winner dialog", "you_are_the_winner", "Winner ok", "ok");
  // Must follow BuildDialog, and the key must be the one given there, since the title is searched
  // for by it.
  FitTitleOnOneLine(winner.panel, "you_are_the_winner");
  auto& trophy = ui::CreateImage(winner.panel, "Laurels", {1.0f, 0.84f, 0.30f, 1}, TableArt::Laurels());
  ui::Layout(trophy).Place({0.5f, 0.5f}, {0, 10}, {110, 110});
  BuiltDialog loser = BuildDialog(canvas, "Loser dialog", "you_lose", "Loser ok", "ok");
  FitTitleOnOneLine(loser.panel, "you_lose");
  auto& caption = KeyText(loser.panel, "game_winner", 26, {0.30f, 0.32f, 0.31f, 1});
  ui::Layout(caption).Place({0.5f, 0.5f}, {-70, 10}, {260, 40});
  auto& avatar = ui::CreateImage(loser.panel, "Winner avatar", Color::White());
  ui::Layout(avatar).Place({0.5f, 0.5f}, {100, 10}, {96, 96});
  avatar.object().AddComponentWith<PlayerAvatarImageController>(
      [](PlayerAvatarImageController& c) { c.avatarImages = AvatarImages::Default(); });

  auto& summary = canvas.AddComponentWith<GameSummaryController>([&](GameSummaryController& s) {
    s.buttonPlay = &play.object();
    s.playerPoints = rowControllers;
    s.winnerDialog = &winner.dialog;
    s.loserDialog = &loser.dialog;
    // Of() may return null when nothing was handed over; handOver then keeps its default value.
    if (const GameHandOver* handed = GameHandOver::Of(world)) s.handOver = *handed;
  });
  cameraObject.AddComponent<GlobalKeyInputHandler>().onEscape.AddListener([&summary] { summary.LoadMainMenu(); });
  // Enter goes on to the next round unless another button is chosen.
  cameraObject.AddComponent<KeyFocus>().firstChoice = &play;
  play.onClick.AddListener([&summary] { summary.LoadGameScene(); });
  menu.onClick.AddListener([&summary] { summary.LoadMainMenu(); });
  scores.onClick.AddListener([&summary] { summary.LoadScoreBoard(); });
  // Escape closes the end-of-game dialog as its button does.
  for (BuiltDialog* end : {&winner, &loser}) {
    end->confirm.onClick.AddListener([&summary] { summary.OnGameWinnerDialogClosed(); });
    end->panel.GetComponent<ModalDialog>()->onEscape = [&summary] { summary.OnGameWinnerDialogClosed(); };
  }
}

}  // namespace rummy
