#include "table/scene/GameScene.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "menus/BackgroundImageController.h"
#include "menus/BackgroundImages.h"
#include "menus/ContrastInk.h"
#include "menus/FocusMark.h"
#include "menus/GameConfigDialogController.h"
#include "menus/GameSettingsController.h"
#include "menus/I18nText.h"
#include "menus/KeyFocus.h"
#include "menus/ModalDialog.h"
#include "menus/ThumbPlacement.h"
#include "menus/records/AvatarImages.h"
#include "menus/jokers/BonusManager.h"
#include "menus/jokers/JokerDialogs.h"
#include "menus/notices/FirstTimeRunner.h"
#include "menus/notices/GlobalKeyInputHandler.h"
#include "menus/scenes/GameHandOver.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/UiBuilder.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/views/CardStapleLayout.h"
#include "table/views/CardStockpileController.h"
#include "table/dialogs/CompletedGroupsDialog.h"
#include "table/input/DiscardDragArea.h"
#include "table/views/DiscardStapleController.h"
#include "menus/DialogBuilder.h"
#include "table/views/DispensedCardsController.h"
#include "table/dialogs/GameOverDialogController.h"
#include "table/input/HandDragArea.h"
#include "table/guidance/HintController.h"
#include "table/input/KeyHelpPanel.h"
#include "table/input/KeyboardPlay.h"
#include "table/presentation/GameController.h"
#include "table/views/OtherPlayerController.h"
#include "menus/records/PlayerAvatarImageController.h"
#include "table/views/PlayerCardsController.h"
#include "table/points/ScoredCardPointsController.h"
#include "table/views/MoveMark.h"
#include "table/art/TableArt.h"
#include "table/views/TableNotice.h"
#include "table/guidance/TutorialController.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

// The layout is made for a 1280x720 canvas; the canvas scales it to the window, and the camera
// keeps one world unit at kPixelsPerUnit reference pixels, so cards keep their size on the
// interface's areas at every window size.
constexpr float kPixelsPerUnit = 72;
constexpr float kGroupPitch = 106, kGroupWidth = 100, kGroupsLeft = 20;
constexpr float kGroupsBottom = 150, kGroupsTopMargin = 130;
constexpr float kOpponentsBottom = 46 + 78 / 2.0f;  // the opponents' panels' lower edge (BuildOpponents)
constexpr Vector2 kPileSize{84, 114};
// Where a finger meets the screen, the column of controls at the right starts with a grid of
// cells a thumb's size (48 points at 360 points of height, 0.5 points a reference pixel, less
// a small gap), clear of the hand's field: menu and undo at the right, whose labels are the
// longest, jokers and sort at the left, each label as wide as its cell for a readable size;
// over them the round points' caption, the score, and the completed groups, the hint's buttons
// and the key help risen by kThumbLift, on larger captions.
struct ThumbCellPlace {
  Vector2 centre, size;
};
constexpr ThumbCellPlace kThumbMenu{{-75, 50}, {148, 92}}, kThumbUndo{{-75, 148}, {148, 92}};
constexpr ThumbCellPlace kThumbJokers{{-221, 50}, {138, 92}}, kThumbSort{{-221, 148}, {138, 92}};
constexpr float kThumbLift = 58;
constexpr float kThumbRoundPointsY = 217, kThumbScoreY = 262;
constexpr float kHandZ = -300;

const Color kInk{0.10f, 0.12f, 0.11f, 1};
const Color kCaption{0.86f, 0.94f, 0.88f, 1};
// Under the caption that the flying points labels pass beneath: opaque, so that none shows through.
const Color kCaptionPlate{0.05f, 0.08f, 0.06f, 1};
const Color kPanel{0.03f, 0.10f, 0.06f, 0.55f};
const Color kSlot{1, 1, 1, 0.13f};
const Color kGlow{1.0f, 0.80f, 0.25f, 1};
const Color kButton{0.96f, 0.95f, 0.90f, 1};
const Color kAddButton{0.30f, 0.75f, 0.40f, 1};
const Color kSwapButton{0.98f, 0.62f, 0.20f, 1};
const Color kNewGroupButton{0.25f, 0.52f, 0.90f, 1};
const Color kComputerMove{0.55f, 0.85f, 1.0f, 1};

// Sizes the camera so that one world unit is kPixelsPerUnit reference pixels of the canvas.
class TableCamera : public engine::Behaviour {
 public:
  TableCamera() { updateOrder = -1; }

 protected:
  void Update() override {
    const engine::World& world = engine::World::Current();
    // The same scale as the canvas, which keeps clear of the safe-area insets.
    const engine::Rect safe = engine::Canvas::SafeScreenRect();
    const float scale = std::min(safe.width / 1280.0f, safe.height / 720.0f);
    object().GetComponent<engine::Camera>()->orthographicSize =
        static_cast<float>(world.screenHeight()) / (2 * kPixelsPerUnit * scale);
  }
};

// Lights the panel of the computer player whose turn it is, so the player sees who is thinking.
class TurnMarker : public engine::Behaviour {
 public:
  int playerIndex = 1;
  const GameController* table = nullptr;

 protected:
  void Update() override {
    const bool onTurn = table && table->game() && table->game()->playerOnTurn == playerIndex;
    for (const auto& child : object().children()) child->SetActive(onTurn);
  }
};

// "Round 2/5" for the round being played.
class RoundLabel : public engine::Behaviour {
 public:
  const GameController* table = nullptr;

 protected:
  void Update() override {
    if (!table || !table->game()) return;
    const auto played = static_cast<int>(table->game()->players[0].roundPoints.size());
    const int round = std::min(played + 1, core::GameState::MAX_GAME_ROUNDS);
    object().GetComponent<engine::Text>()->text = I18nText::GetI18nString("round") + " " + std::to_string(round) +
                                                   "/" + std::to_string(core::GameState::MAX_GAME_ROUNDS);
  }
};

engine::Text& KeyText(engine::SceneObject& parent, const std::string& key, float size, Color color) {
  auto& text = ui::CreateText(parent, key, key, size, color);
  text.object().AddComponent<I18nText>();
  return text;
}

engine::Button& KeyButton(engine::SceneObject& parent, const std::string& key, Vector2 anchor, Vector2 offset,
                          Vector2 size) {
  auto& button = ui::CreateButton(parent, key, key, kButton);
  auto* label = button.object().GetComponentsInChildren<engine::Text>().front();
  // One line, small enough for the longest German label on the narrow buttons ("Rückgängig").
  label->fontSize = 17;
  label->wrap = false;
  label->object().AddComponent<I18nText>();
  ui::Layout(button).Place(anchor, offset, size);
  return button;
}

// A control of the thumb's grid at the bottom right, where a finger meets the screen.
void ThumbCell(engine::Button& button, ThumbCellPlace cell) {
  ThumbPlacement::On(ui::Layout(button), {{1, 0}, cell.centre, cell.size});
  ThumbPlacement::On(ui::Layout(*button.object().GetComponentsInChildren<engine::Text>().front()),
                     {{0.5f, 0.5f}, {0, 0}, {cell.size.x - 2, cell.size.y - 6}});
}

engine::Image& Frame(engine::SceneObject& parent, const std::string& name, Color color, int thickness = 3) {
  auto& frame = ui::CreateImage(parent, name, color, TableArt::Frame(10, thickness));
  frame.raycastTarget = false;
  return frame;
}

// Even, so that the pulse ends at full strength: the frame then stays lit without redrawing the
// table every frame while the player thinks.
constexpr int kFramePulseFades = 8;

// A frame that pulses for a few seconds once shown, then stays lit (the piles' "take a card here").
engine::SceneObject& PulsingFrame(engine::SceneObject& parent, const std::string& name) {
  auto& frame = Frame(parent, name, kGlow, 4);
  ui::Layout(frame).Stretch(-6);
  frame.object().AddComponentWith<engine::TweenAnimation>([&frame](engine::TweenAnimation& animation) {
    animation.make = [&frame](engine::SceneObject&) {
      frame.color.a = 1;
      auto tween = engine::Tweens::Fade(frame, 0.25f, 0.6f);
      tween->SetEase(engine::Ease::Linear).SetLoops(kFramePulseFades, true);
      return tween;
    };
  });
  return frame.object();
}

// The frame that marks a computer player's move, `inset` reference pixels inside its parent.
MoveMark& BuildMoveMark(engine::SceneObject& parent, float inset) {
  auto& frame = Frame(parent, "Computer move", kComputerMove, 3);
  ui::Layout(frame).Stretch(inset);
  auto& fade = frame.object().AddComponent<engine::CanvasGroup>();
  fade.blocksRaycasts = false;
  return frame.object().AddComponentWith<MoveMark>([&fade](MoveMark& m) { m.fade = &fade; });
}

// A round button that grows in when offered and shrinks away otherwise.
TransformScaler& GroupButton(engine::SceneObject& parent, const std::string& name, const std::string& glyph,
                             Color color, std::function<void()> action) {
  auto& button = ui::CreateButton(parent, name, glyph, color);
  auto* label = button.object().GetComponentsInChildren<engine::Text>().front();
  label->fontSize = 28;
  label->bold = true;
  label->color = Color::White();
  ui::Layout(button).sizeDelta = {42, 42};
  button.onClick.AddListener(std::move(action));
  auto& scaler = button.object().AddComponentWith<TransformScaler>([](TransformScaler& s) {
    s.maximizeDuation = 0.15f;
    s.minimizeDuation = 0.1f;
  });
  button.object().localScale = {0, 0, 1};
  return scaler;
}

void BuildGroupViews(engine::SceneObject& canvas, engine::SceneObject& behind, GameController& table) {
  auto& groups = ui::CreateRect(canvas, "Card groups");
  groups.Stretch();
  for (int i = 0; i < core::GameState::MAX_ALLOWED_GROUPS; ++i) {
    const Vector2 offset{kGroupsLeft + kGroupPitch * (static_cast<float>(i) + 0.5f), (kGroupsBottom - kGroupsTopMargin) / 2};
    const Vector2 size{kGroupWidth, -(kGroupsBottom + kGroupsTopMargin)};
    auto place = [&](engine::RectTransform& rect) {
      rect.anchorMin = {0, 0};
      rect.anchorMax = {0, 1};
      rect.anchoredPosition = offset;
      rect.sizeDelta = size;
    };
    place(ui::Layout(Frame(behind, "Group place " + std::to_string(i + 1), kSlot, 2)));

    auto& area = ui::CreateRect(groups.object(), "Card group " + std::to_string(i + 1));
    place(area);
    auto& highlight = Frame(area.object(), "Incomplete", kGlow, 4);
    ui::Layout(highlight).Stretch(-4);
    auto& highlightGroup = highlight.object().AddComponent<engine::CanvasGroup>();
    highlightGroup.blocksRaycasts = false;

    MoveMark& changed = BuildMoveMark(area.object(), -8);
    auto& view = area.object().AddComponentWith<CardGroupController>([&](CardGroupController& v) {
      v.table = &table;
      v.incompleteHighlight = &highlightGroup;
      v.changedMark = &changed;
    });
    view.upperButton = &GroupButton(area.object(), "Front", "+", kAddButton, [&view] { view.PrependSelectedCard(); });
    ui::Layout(*view.upperButton).Place({0.5f, 1}, {0, 24}, {42, 42});
    // On a free place: a blue square with a plus, a new place on the table, unlike the green
    // "+" that lays a card at a group's end.
    view.frontLook = {kAddButton, "+"};
    view.newGroupLook = {kNewGroupButton, "\u229e"};
    view.bottomButton = &GroupButton(area.object(), "End", "+", kAddButton, [&view] { view.AppendSelectedCard(); });
    view.middleButton =
        &GroupButton(area.object(), "Swap", "\u21c4", kSwapButton, [&view] { view.SwapSelectedCard4Joker(); });
    table.cardGroups.push_back(&view);
  }
}

// Built over the cards and buttons: the reasons a move is refused, at the groups and over the
// table.
void BuildNotices(engine::SceneObject& canvas, GameController& table) {
  auto& notices = ui::CreateRect(canvas, "Notices");
  notices.Stretch();
  for (CardGroupController* view : table.cardGroups) {
    TableNotice& notice = TableNotice::Build(notices.object(), view->object().name + " reason", {kGroupWidth, 76}, 16);
    ui::Layout(notice).pivot = {0.5f, 1};
    view->reasonNotice = &notice;
  }
  TableNotice& notice = TableNotice::Build(notices.object(), "Table notice", {420, 52}, 22);
  ui::Layout(notice).Place({0, 0}, {kGroupsLeft + kGroupPitch * core::GameState::MAX_ALLOWED_GROUPS / 2, 190},
                           {420, 52});
  table.tableNotice = &notice;
}

HandDragArea& BuildHand(engine::SceneObject& canvas, engine::SceneObject& behind, GameController& table) {
  // The hand's row reaches from the left edge to the controls at the right: on a 16:9 canvas
  // 960 wide about x 500; a wider screen (a phone's 19.5:9) widens it, so that its cards can
  // spread out for a thumb.
  const auto spanToControls = [](engine::RectTransform& rect, float width, float y, float height) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.anchoredPosition = {500 - 640, y};
    rect.sizeDelta = {width - 1280, height};
  };
  auto& field = ui::CreatePanel(behind, "Player field", {1, 1, 1, 0.16f});
  field.raycastTarget = false;
  ui::Layout(field).pivot = {0.5f, 0};
  spanToControls(ui::Layout(field), 976, 4, 144);
  field.object().localScale = {1, 0, 1};
  table.playerField = &field.object();

  auto& hand = ui::CreateRect(canvas, "Hand");
  spanToControls(hand, 960, 78, 112);
  hand.object().localPosition.z = kHandZ;
  auto& view = hand.object().AddComponentWith<PlayerCardsController>([&table](PlayerCardsController& v) { v.table = &table; });
  table.playerController = &view;
  // Taller than the row, so that a raised card can be tapped too.
  auto& pointer = ui::CreateRect(hand.object(), "Hand taps").object().AddComponentWith<HandDragArea>(
      [&table](HandDragArea& area) { area.table = &table; });
  auto& taps = ui::Layout(pointer);
  taps.anchorMin = {0, 0.5f};
  taps.anchorMax = {1, 0.5f};
  taps.anchoredPosition = {0, 8};
  taps.sizeDelta = {20, 148};
  return pointer;
}

engine::RectTransform& PileElement(engine::SceneObject& canvas, engine::SceneObject& behind, const std::string& name,
                                   Vector2 offset, std::optional<Vector2> thumbOffset = std::nullopt) {
  auto& frame = ui::Layout(Frame(behind, name + " place", kSlot, 2));
  auto& pile = ui::CreateRect(canvas, name);
  for (engine::RectTransform* rect : {&frame, &pile}) {
    rect->Place({1, 1}, offset, kPileSize);
    if (thumbOffset) ThumbPlacement::On(*rect, {{1, 1}, *thumbOffset, kPileSize});
  }
  return pile;
}

void BuildPiles(engine::SceneObject& canvas, engine::SceneObject& behind, GameController& table,
                const HandDragArea& hand) {
  auto& stock = PileElement(canvas, behind, "Stock", {-210, -200});
  stock.object().AddComponentWith<CardStapleLayout>([](CardStapleLayout& l) { l.showCardForeside = false; });
  auto& stockBorder = PulsingFrame(stock.object(), "Border");
  auto& stockView = stock.object().AddComponentWith<CardStockpileController>(
      [&](CardStockpileController& v) {
        v.border = &stockBorder;
        v.table = &table;
      });
  stock.object().AddComponent<engine::TapArea>().onTap.AddListener(
      [&stockView](engine::Vector2) { stockView.TakeCardFromStaple(); });
  table.cardStockPile = &stockView;

  auto& discard = PileElement(canvas, behind, "Discard pile", {-95, -200});
  discard.object().AddComponent<CardStapleLayout>();
  auto& discardBorder = PulsingFrame(discard.object(), "Border");
  MoveMark& discarded = BuildMoveMark(discard.object(), -10);
  auto& discardView = discard.object().AddComponentWith<DiscardStapleController>([&](DiscardStapleController& v) {
    v.table = &table;
    v.border = &discardBorder;
    v.changedMark = &discarded;
  });
  // Tapped, or its top card dragged to the hand.
  discard.object().AddComponentWith<DiscardDragArea>([&](DiscardDragArea& area) {
    area.table = &table;
    area.pile = &discardView;
    area.hand = hand.object().GetComponent<engine::RectTransform>();
  });
  table.discardPile = &discardView;

  auto& discardButton = KeyButton(canvas, "discard", {1, 1}, {-95, -290}, {118, 46});
  ThumbPlacement::On(ui::Layout(discardButton), {{1, 1}, {-95, -267}, {118, 46}});
  discardButton.onClick.AddListener([&discardView] { discardView.AddSelectedCardToStaple(); });
  discardButton.object().localScale = {0, 0, 1};
  discardView.buttonAdd = &discardButton.object().AddComponentWith<TransformScaler>([](TransformScaler& s) {
    s.maximizeDuation = 0.15f;
    s.minimizeDuation = 0.1f;
  });

  auto& dispensed = PileElement(canvas, behind, "Dispensed cards", {-152, -400}, Vector2{-152, -400 + kThumbLift});
  dispensed.object().AddComponent<CardStapleLayout>();
  // Small, clear of the buttons beside the pile and of the score counter's caption below.
  auto& dispensedCaption = KeyText(behind, "completed_groups", 15, kCaption);
  ui::Layout(dispensedCaption).Place({1, 1}, {-152, -400 - kPileSize.y / 2 - 12}, {150, 22});
  ThumbPlacement::On(ui::Layout(dispensedCaption),
                     {{1, 1}, {-152, -400 + kThumbLift - kPileSize.y / 2 - 16}, {240, 30}});
  ContrastInk::On(dispensedCaption, BackgroundImages().defaultColor);
  table.dispensedCardsController = &dispensed.object().AddComponent<DispensedCardsController>();
}

void BuildOpponents(engine::SceneObject& canvas, GameController& table) {
  const auto avatars = AvatarImages::Default();
  for (int i = 0; i < 3; ++i) {
    auto& panel = ui::CreatePanel(canvas, "Player " + std::to_string(i + 1), kPanel);
    panel.raycastTarget = false;
    // The panel's own point is its avatar: cards entering the player's hand fly there, clear
    // of the card count and the points, and the hand values of a won round fly off from there.
    ui::Layout(panel).pivot = {42.0f / 300.0f, 0.5f};
    ui::Layout(panel).Place({0, 1}, {62 + 330.0f * static_cast<float>(i), -46}, {300, 78});
    auto& marker = ui::CreateRect(panel.object(), "Turn marker");
    marker.Stretch();
    marker.object().AddComponentWith<TurnMarker>([i, &table](TurnMarker& m) {
      m.playerIndex = i + 1;
      m.table = &table;
    });
    ui::Layout(Frame(marker.object(), "Glow", kGlow, 4)).Stretch(-3);

    auto& avatar = ui::CreateImage(panel.object(), "Avatar", Color::White());
    avatar.raycastTarget = false;
    ui::Layout(avatar).Place({0, 0.5f}, {42, 0}, {62, 62});
    auto& cardIcon = ui::CreatePanel(panel.object(), "Cards icon", {0.55f, 0.12f, 0.16f, 1});
    cardIcon.raycastTarget = false;
    ui::Layout(cardIcon).Place({0, 0.5f}, {100, 0}, {28, 40});
    auto& count = ui::CreateText(panel.object(), "Card count", "0", 30, Color::White());
    count.bold = true;
    count.alignment = engine::TextAlign::Left;
    ui::Layout(count).Place({0, 0.5f}, {152, 0}, {60, 44});
    auto& counter = AnimatedCounterController::Build(panel.object(), "Points", 4, 26, 40, 30, Color::White(),
                                                     {0, 0, 0, 0.35f});
    ui::Layout(counter).Place({1, 0.5f}, {-64, 0}, {104, 40});

    auto& view = panel.object().AddComponentWith<OtherPlayerController>([&](OtherPlayerController& v) {
      v.AvatarImages = avatars;
      v.avatarImage = &avatar;
      v.playerIndex = i + 1;
      v.cardCount = &count;
      v.scorePoints = &counter;
    });
    table.otherPlayers.push_back(&view);
  }
}

// The table's own controls, for the keyboard's shortcuts.
struct TableControls {
  engine::Button* undo = nullptr;
  engine::Button* sort = nullptr;
  engine::Button* menu = nullptr;
};

TableControls BuildControls(engine::SceneObject& canvas, GameController& table) {
  TableControls controls;
  auto& round = ui::CreateText(canvas, "Round", "", 26, kCaption);
  round.bold = true;
  ui::Layout(round).Place({1, 1}, {-150, -46}, {240, 40});
  round.object().AddComponentWith<RoundLabel>([&table](RoundLabel& label) { label.table = &table; });
  ContrastInk::On(round, BackgroundImages().defaultColor);

  auto& counter = AnimatedCounterController::Build(canvas, "Score counter", 4, 34, 52, 40, Color::White(),
                                                   {0, 0, 0, 0.35f});
  ui::Layout(counter).Place({1, 0}, {-120, 180}, {136, 52});
  ThumbPlacement::On(ui::Layout(counter), {{1, 0}, {-120, kThumbScoreY}, {136, 52}});
  table.scoreCounter = &counter;
  auto& avatar = ui::CreateImage(canvas, "Player avatar", Color::White());
  avatar.raycastTarget = false;
  ui::Layout(avatar).Place({1, 0}, {-232, 180}, {56, 56});
  ThumbPlacement::On(ui::Layout(avatar), {{1, 0}, {-232, kThumbScoreY}, {56, 56}});
  avatar.object().AddComponentWith<PlayerAvatarImageController>(
      [](PlayerAvatarImageController& c) { c.avatarImages = AvatarImages::Default(); }).PlayerIndex(0);

  auto& undoGroup = ui::CreateRect(canvas, "Undo control");
  undoGroup.Stretch();
  auto& undoFade = undoGroup.object().AddComponent<engine::CanvasGroup>();
  undoFade.alpha = 0;
  undoFade.interactable = false;
  controls.undo = &KeyButton(undoGroup.object(), "undo", {1, 0}, {-200, 104}, {120, 48});
  ThumbCell(*controls.undo, kThumbUndo);
  controls.undo->onClick.AddListener([&table] { table.GoBackHistory(); });
  table.undoButton = &undoFade;
  controls.sort = &KeyButton(canvas, "sort_cards", {1, 0}, {-72, 104}, {120, 48});
  ThumbCell(*controls.sort, kThumbSort);
  controls.sort->onClick.AddListener([&table] { table.ToggleSortType(); });
  controls.menu = &KeyButton(canvas, "menu", {1, 0}, {-72, 44}, {120, 48});
  ThumbCell(*controls.menu, kThumbMenu);
  controls.menu->onClick.AddListener([&table] { table.RequestLeave(); });
  return controls;
}

engine::RectTransform& Mark(engine::SceneObject& parent, const std::string& name, Color color, int thickness) {
  auto& mark = Frame(parent, name, color, thickness);
  mark.object().SetActive(false);
  return ui::Layout(mark);
}

// The hint, the arranged hand, the key overlay and the keyboard's play, over the table's
// own controls.
KeyboardPlay& BuildComfortControls(engine::SceneObject& canvas, GameController& table, const TableControls& controls,
                                   HandDragArea& hand) {
  const Color kHintInk{0.35f, 0.85f, 1.0f, 1};
  auto& bubble = ui::CreatePanel(canvas, "Hint bubble", {0.05f, 0.12f, 0.20f, 0.88f});
  bubble.raycastTarget = false;
  // In the band between the opponents' panels and the group places, where no card lies; under
  // the marks, whose frames around a group place reach into the band.
  const float groupsWidth = kGroupPitch * core::GameState::MAX_ALLOWED_GROUPS;
  ui::Layout(bubble).Place({0, 1}, {kGroupsLeft + groupsWidth / 2, -(kOpponentsBottom + kGroupsTopMargin) / 2},
                           {groupsWidth - 2 * (kGroupPitch - kGroupWidth), kGroupsTopMargin - kOpponentsBottom - 8});
  auto& line = ui::CreateText(bubble.object(), "Hint line", "", 20, Color::White());
  ui::Layout(line).Stretch(6);
  bubble.object().SetActive(false);
  auto& marks = ui::CreateRect(canvas, "Marks");
  marks.Stretch();
  // Every group place and the discard pile may take a dragged card.
  for (int i = 0; i <= core::GameState::MAX_ALLOWED_GROUPS; ++i)
    hand.dropMarks.push_back(&Mark(marks.object(), "Drop place", kGlow, 4));
  auto& stock = *table.cardStockPile->object().GetComponent<engine::RectTransform>();
  auto& discard = *table.discardPile->object().GetComponent<engine::RectTransform>();

  auto& hints = canvas.AddComponentWith<HintController>([&](HintController& h) {
    h.table = &table;
    h.bubble = &bubble.object();
    h.line = &line;
    for (int i = 0; i < 5; ++i) h.cardMarks.push_back(&Mark(marks.object(), "Hint card", kHintInk, 4));
    h.placeMark = &Mark(marks.object(), "Hint place", kHintInk, 5);
    h.stockPile = &stock;
    h.discardPile = &discard;
    h.undoControl = controls.undo->object().GetComponent<engine::RectTransform>();
  });
  // Beside the dispensed pile, clear of the hand and of the controls along the bottom.
  auto& hint = KeyButton(canvas, "hint", {1, 1}, {-53, -370}, {96, 44});
  ThumbPlacement::On(ui::Layout(hint), {{1, 1}, {-53, -370 + kThumbLift}, {96, 44}});
  hint.onClick.AddListener([&hints] { hints.ShowHint(); });
  auto& arrange = KeyButton(canvas, "arrange", {1, 1}, {-53, -425}, {96, 44});
  ThumbPlacement::On(ui::Layout(arrange), {{1, 1}, {-53, -425 + kThumbLift}, {96, 44}});
  // Narrow buttons: a smaller label keeps "Arrange" on one line.
  for (engine::Button* narrow : {&hint, &arrange}) narrow->object().GetComponentsInChildren<engine::Text>().front()->fontSize = 19;
  arrange.onClick.AddListener([&table] { table.ArrangeCards(); });

  engine::SceneObject& help = BuildKeyHelpPanel(canvas);
  auto& helpButton = ui::CreateButton(canvas, "Key help button", "?", kButton);
  ui::Layout(helpButton).Place({1, 1}, {-245, -400}, {44, 44});
  // Larger and further from the completed groups, so that its share of the touches is a thumb's.
  ThumbPlacement::On(ui::Layout(helpButton), {{1, 1}, {-262, -400 + kThumbLift}, {60, 60}});
  helpButton.onClick.AddListener([&help] {
    // Drawn last, over whatever the table shows at the time (a hint, the points labels).
    help.SetSiblingIndex(static_cast<int>(help.parent()->children().size()) - 1);
    help.SetActive(!help.activeInHierarchy());
  });

  return canvas.AddComponentWith<KeyboardPlay>([&](KeyboardPlay& k) {
    k.table = &table;
    k.keyHelp = &help;
    k.targetMark = &BuildFocusMark(marks.object(), "Keyboard place");
    k.cardMark = &BuildFocusMark(marks.object(), "Keyboard card");
    k.stockPile = &stock;
    k.discardPile = &discard;
    k.shortcuts = {{engine::Key::Undo, controls.undo}, {engine::Key::Backspace, controls.undo},
                   {engine::Key::S, controls.sort},    {engine::Key::A, &arrange},
                   {engine::Key::H, &hint},            {engine::Key::Help, &helpButton}};
    k.controls = {controls.undo, controls.sort, controls.menu, &arrange, &hint, &helpButton};
  });
}

void BuildLeaveQuestion(engine::SceneObject& canvas, GameController& table) {
  engine::SceneObject& panel = BuildDialogPanel(canvas, "Leave dialog", "leave_table");
  auto& detail = KeyText(panel, "leave_table_detail", 24, {0.30f, 0.32f, 0.31f, 1});
  ui::Layout(detail).Place({0.5f, 0.5f}, {0, 20}, {500, 80});
  // Coloured apart from the light panel, with the dialogs' larger labels.
  auto dialogButton = [&panel](const std::string& key, const std::string& name, float x, Color color) -> engine::Button& {
    auto& button = KeyButton(panel, key, {0.5f, 0}, {x, 60}, {200, 62});
    button.object().name = name;
    button.object().GetComponent<engine::Image>()->color = color;
    button.object().GetComponentsInChildren<engine::Text>().front()->fontSize = 24;
    return button;
  };
  dialogButton("yes", "Leave yes", -120, {0.98f, 0.80f, 0.30f, 1}).onClick.AddListener([&table] {
    table.ShowMainMenu();
  });
  auto& cancel = dialogButton("cancel", "Leave cancel", 120, {0.80f, 0.82f, 0.80f, 1});
  cancel.onClick.AddListener([&table] { table.CancelLeave(); });
  // Escape, the phone's back button, is the question's while it is open: it cancels; so does
  // an Enter before any other choice.
  panel.GetComponent<ModalDialog>()->onEscape = [&table] { table.CancelLeave(); };
  panel.GetComponent<ModalDialog>()->firstChoice = &cancel;
  table.leaveQuestion = panel.GetComponent<DialogController>();
}

engine::Text& RowText(engine::SceneObject& parent, const std::string& name, float size, engine::TextAlign alignment) {
  auto& text = ui::CreateText(parent, name, "", size, kInk);
  text.alignment = alignment;
  text.wrap = false;
  return text;
}

// One line per player: avatar, name and the points of the round; row 0 carries the local
// player's result as "Round points".
GameOverDialogController::PlayerRow RoundEndRow(engine::SceneObject& panel, int index) {
  auto& row = ui::CreateRect(panel, "Result " + std::to_string(index + 1));
  row.Place({0.5f, 1}, {0, -160.0f - 40.0f * static_cast<float>(index)}, {440, 40});
  auto& avatar = ui::CreateImage(row.object(), "Avatar", Color::White());
  avatar.raycastTarget = false;
  ui::Layout(avatar).Place({0, 0.5f}, {20, 0}, {36, 36});
  auto& name = RowText(row.object(), "Name", 24, engine::TextAlign::Left);
  ui::Layout(name).Place({0, 0.5f}, {170, 0}, {240, 36});
  auto& points = RowText(row.object(), index == 0 ? "Round points" : "Points", 28, engine::TextAlign::Right);
  points.bold = true;
  ui::Layout(points).Place({1, 0.5f}, {-70, 0}, {140, 40});
  return {&row.object(), &avatar, &name, &points};
}

// The tutorial's panel over the groups' places (moved aside where it would cover what it frames),
// its frames, and the run-once event that opens it on the first table. When the menu showed it
// without a game, a cover keeps the table's dealt cards out of reach and closing it leads back.
void BuildTutorial(engine::SceneObject& canvas, GameController& table, const TableControls& controls,
                   GameHandOver::Tutorial request) {
  const auto rectOf = [](const engine::Component& c) { return c.object().GetComponent<engine::RectTransform>(); };
  auto& cover = ui::CreateImage(canvas, "Tutorial cover", {0, 0, 0, 0});
  ui::Layout(cover).Stretch();
  cover.object().SetActive(false);
  auto& panel = ui::CreatePanel(canvas, "Tutorial", {0.97f, 0.96f, 0.92f, 0.97f});
  ui::Layout(panel).Place({0.5f, 0.5f}, {-150, 40}, {680, 350});
  auto& text = ui::CreateText(panel.object(), "Tutorial text", "", 22, kInk);
  ui::Layout(text).Place({0.5f, 1}, {0, -156}, {620, 250});
  auto& progress = ui::CreateText(panel.object(), "Tutorial step", "", 20, {0.35f, 0.38f, 0.36f, 1});
  progress.alignment = engine::TextAlign::Right;
  ui::Layout(progress).Place({1, 1}, {-60, -24}, {100, 30});
  auto& skip = KeyButton(panel.object(), "skip", {0.5f, 0}, {-120, 40}, {180, 50});
  skip.object().name = "Tutorial skip";
  auto& next = KeyButton(panel.object(), "next", {0.5f, 0}, {120, 40}, {180, 50});
  next.object().name = "Tutorial next";
  // The way on stands out from the panel, the way out less so.
  next.object().GetComponent<engine::Image>()->color = {0.98f, 0.80f, 0.30f, 1};
  skip.object().GetComponent<engine::Image>()->color = {0.86f, 0.85f, 0.80f, 1};
  panel.object().SetActive(false);

  auto& tutorial = canvas.AddComponentWith<TutorialController>([&](TutorialController& t) {
    t.panel = &panel.object();
    // Over the groups' places; right of the first three where it would cover framed places.
    t.panelPositions = {{-150, 40}, {75, 40}, {75, -20}};
    t.text = &text;
    t.progress = &progress;
    t.nextLabel = next.object().GetComponentsInChildren<engine::Text>().front();
    std::vector<engine::RectTransform*> groups;
    for (std::size_t i = 0; i < 3 && i < table.cardGroups.size(); ++i) groups.push_back(rectOf(*table.cardGroups[i]));
    engine::RectTransform* hand = rectOf(*table.playerController);
    engine::RectTransform* stock = rectOf(*table.cardStockPile);
    engine::RectTransform* discard = rectOf(*table.discardPile);
    engine::RectTransform* points = rectOf(*table.scoreCounter);
    t.steps = {
        {{"tut_step1"}, {hand}},
        {{"tut_step2"}, {stock, discard}},
        {{"tut_step3-1", "tut_step3-2"}, groups},
        {{"tut_step3.1-1", "tut_step3.1-2"}, {groups.front(), hand}},
        {{"tut_marks"}, {}},
        {{"tut_step4"}, {discard}},
        {{"tut_step5"}, {points}},
        {{"tut_scoring"}, {points}},
        {{"tut_step6_1", "tut_step6_2", "tut_undo_after_draw"}, {rectOf(*controls.undo), rectOf(*controls.sort)}},
    };
    for (int i = 0; i < 3; ++i) t.marks.push_back(&Mark(canvas, "Tutorial place", kGlow, 5));
  });
  // Escape, the phone's back button, closes the tutorial instead of leaving the table.
  auto& modal = panel.object().AddComponent<ModalDialog>();
  modal.onEscape = [&tutorial] { tutorial.Skip(); };
  // Enter (or Space) turns the page until another button is chosen.
  modal.firstChoice = &next;
  skip.onClick.AddListener([&tutorial] { tutorial.Skip(); });
  next.onClick.AddListener([&tutorial] { tutorial.Next(); });
  tutorial.openAtStart = request != GameHandOver::Tutorial::None;
  if (request == GameHandOver::Tutorial::WithoutGame) {
    cover.object().SetActive(true);
    tutorial.onClosed.AddListener([] { SceneLoader::LoadMainMenuScene(); });
  }
  auto& firstTable = canvas.AddComponentWith<FirstTimeRunner>(
      [](FirstTimeRunner& r) { r.flagName = TutorialController::FLAG_NAME; });
  firstTable.onStart.AddListener([&tutorial] { tutorial.Open(); });
}

void BuildRoundEndDialog(engine::SceneObject& canvas, GameController& table) {
  BuiltDialog built = BuildDialog(canvas, "Round end dialog", "round_over", "Round end ok", "ok");
  ui::Layout(*built.panel.GetComponent<engine::Image>()).sizeDelta = {600, 440};
  auto& winnerAvatar = ui::CreateImage(built.panel, "Winner avatar", Color::White());
  winnerAvatar.raycastTarget = false;
  ui::Layout(winnerAvatar).Place({0.5f, 1}, {-210, -110}, {48, 48});
  auto& winnerText = RowText(built.panel, "Went out", 26, engine::TextAlign::Left);
  ui::Layout(winnerText).Place({0.5f, 1}, {40, -110}, {440, 44});

  std::vector<GameOverDialogController::PlayerRow> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(RoundEndRow(built.panel, i));

  auto& total = ui::CreateRect(built.panel, "Game total");
  total.Place({0.5f, 0}, {0, 114}, {560, 36});
  auto& caption = KeyText(total.object(), "your_points", 19, {0.30f, 0.32f, 0.31f, 1});
  caption.alignment = engine::TextAlign::Right;
  caption.wrap = false;
  ui::Layout(caption).Place({0, 0.5f}, {105, 0}, {210, 34});
  auto& totalPoints = RowText(total.object(), "Game points", 26, engine::TextAlign::Center);
  totalPoints.bold = true;
  ui::Layout(totalPoints).Place({0, 0.5f}, {262, 0}, {90, 34});
  auto& best = KeyText(total.object(), "new_best_score", 19, {0.75f, 0.50f, 0.05f, 1});
  best.bold = true;
  best.alignment = engine::TextAlign::Left;
  best.wrap = false;
  ui::Layout(best).Place({0, 0.5f}, {435, 0}, {250, 34});
  best.object().SetActive(false);
  total.object().SetActive(false);

  auto& dialog = built.panel.AddComponentWith<GameOverDialogController>([&](GameOverDialogController& d) {
    d.pointsText = rows.front().points;
    d.avatarImages = AvatarImages::Default();
    d.winnerAvatar = &winnerAvatar;
    d.winnerText = &winnerText;
    d.rows = rows;
    d.gameTotal = &total.object();
    d.gameTotalText = &totalPoints;
    d.newBestScore = &best.object();
  });
  built.confirm.onClick.AddListener([&dialog] { dialog.DialogConfirmed(); });
  table.gameOverDialogController = &dialog;
}

}  // namespace

void BuildGameScene(engine::World& world) {
  const GameHandOver* handOver = GameHandOver::Of(world);
  auto& cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  cameraObject.AddComponent<engine::Camera>().backgroundColor = BackgroundImages().defaultColor;
  cameraObject.AddComponent<TableCamera>();

  auto& behind = ui::CreateCanvas("Table");
  behind.GetComponent<engine::Canvas>()->behindWorld = true;
  auto& cloth = ui::CreateImage(behind, "Background", BackgroundImages().defaultColor);
  ui::Layout(cloth).Stretch();
  cloth.object().AddComponent<BackgroundImageController>();

  auto& controllerObject = engine::SceneObject::Create("GameController");
  auto& table = controllerObject.AddComponent<GameController>();
  if (handOver) table.handedGame = handOver->game;
  // The chosen pace stretches or shortens every card move and the computer's pause.
  const float pace = GameConfigDialogController::SpeedFactor();
  table.cardAnimationDuration *= pace;
  table.computerStartPause *= pace;
  cameraObject.AddComponent<GlobalKeyInputHandler>().onEscape.AddListener([&table] { table.OnEscape(); });
  const bool colourSymbols = GameSettingsController::ColourSymbols();
  table.cardTemplate = &CardController::BuildTemplate(controllerObject);
  table.cardTemplate->object().SetActive(false);
  table.cardTemplate->showColourSymbols = colourSymbols;

  auto& canvas = ui::CreateCanvas("Canvas");
  canvas.GetComponent<engine::Canvas>()->keepsClearOfInsets = true;
  BuildOpponents(canvas, table);
  HandDragArea& hand = BuildHand(canvas, behind, table);
  BuildPiles(canvas, behind, table, hand);
  BuildGroupViews(canvas, behind, table);
  const TableControls controls = BuildControls(canvas, table);
  auto& labels = ui::CreateRect(canvas, "Points labels");
  labels.Stretch();
  table.earned_points_template = &ScoredCardPointsController::BuildTemplate(labels.object());
  // Over the flying points labels, on a plate of its own, so that it stays readable while they
  // pass under it to the counter.
  auto& roundPointsPlate = ui::CreatePanel(canvas, "Round points caption", kCaptionPlate);
  roundPointsPlate.raycastTarget = false;
  ui::Layout(roundPointsPlate).Place({1, 0}, {-120, 224}, {168, 28});
  ThumbPlacement::On(ui::Layout(roundPointsPlate), {{1, 0}, {-120, kThumbRoundPointsY}, {210, 34}});
  auto& roundPoints = KeyText(roundPointsPlate.object(), "round_points", 20, kCaption);
  ui::Layout(roundPoints).Stretch(2);
  BuildNotices(canvas, table);
  // Under the jokers' dialogs, so that a hint shown before one opens does not cover it.
  KeyboardPlay& keys = BuildComfortControls(canvas, table, controls, hand);
  BonusManager& jokers = BuildJokerControl(canvas);
  ThumbCell(*jokers.getBonusButton, kThumbJokers);
  jokers.onBonusGrantedEvent.AddListener([&table] { table.GiveJokerToPlayer(); });
  jokers.jokerAccepted = [&table] { return table.AcceptsJoker(); };
  table.bonusJokerReturned.AddListener([&jokers] { jokers.BonusPurchased(1); });
  BuildTutorial(canvas, table, controls, handOver ? handOver->tutorial : GameHandOver::Tutorial::None);
  BuildRoundEndDialog(canvas, table);
  BuildLeaveQuestion(canvas, table);
  CompletedGroupsDialog& completed = CompletedGroupsDialog::Build(canvas);
  completed.showColourSymbols = colourSymbols;
  table.dispensedCardsController->object().AddComponent<engine::TapArea>().onTap.AddListener(
      [&table, &completed](engine::Vector2) {
        if (table.game()) completed.Show(table.game()->dispensedCards);
      });
  // The jokers' control is built after the keyboard's play, over the hint.
  keys.shortcuts.emplace_back(engine::Key::J, jokers.getBonusButton);
  keys.controls.push_back(jokers.getBonusButton);
  keys.controls.push_back(table.dispensedCardsController->object().GetComponent<engine::TapArea>());
  // The dialogs over the table take keys of their own.
  canvas.AddComponent<KeyFocus>().sceneControls = false;
}

}  // namespace rummy
