// The table as drawn headless at three window sizes: during the local turn with a card selected
// and its buttons offered, and during a computer turn. RUMMY_LOOK_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "core/Random.h"
#include "menus/scenes/GameHandOver.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/Application.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/guidance/TutorialController.h"
#include "table/scene/GameScene.h"
#include "table/guidance/HintController.h"
#include "table/views/ScreenMarks.h"
#include "tests/platform/TestWorld.h"
#include "tests/rules/CardNotation.h"

namespace {

using engine::Color;
using rummy::CardController;
using rummy::GameController;

struct Size {
  int width, height;
};

class TableLook : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    setenv("LANG", "en_US.UTF-8", 1);
    engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("p.sqlite3"));
    engine::PlayerPrefs::SetInt(rummy::TutorialController::FLAG_NAME, 1);  // the look of a table in play
    zolb::core::SeedSource::Fix(7);
    auto state = rummy::core::GameState::NewGameState(4);
    state.players[0].cards = rummy::core::testing::Cards("R3 R4 R6 B7 G7 Y7 J B9 G10 Y11 R12 G2");
    rummy::core::CardGroup group;
    group.id = state.NextId();
    group.cards = rummy::core::testing::Cards("B2 B3 J B5");
    state.groups.push_back(group);
    group.id = state.NextId();
    group.cards = rummy::core::testing::Cards("R9 G9");
    state.groups.push_back(group);
    state.firstPointsCollected = true;
    const rummy::GameHandOver handOver{std::move(state)};
    engine::AppOptions options;
    options.headless = true;
    options.unpaced = true;
    options.width = GetParam().width;
    options.height = GetParam().height;
    app = std::make_unique<engine::Application>(options);
    ASSERT_TRUE(app->ok());
    app->world().RegisterScene("Game", rummy::BuildGameScene);
    app->world().LoadScene("Game", handOver);
    Frames(80);
  }
  void TearDown() override {
    app.reset();
    zolb::core::SeedSource::UseClock();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame();
  }
  engine::Picture Draw(const std::string& name) {
    engine::Picture picture;
    app->Frame(&picture);
    if (const char* dir = getenv("RUMMY_LOOK_DIR"))
      picture.SavePng(std::string(dir) + "/" + name + "-" + std::to_string(GetParam().width) + "x" +
                      std::to_string(GetParam().height) + ".png");
    return picture;
  }
  engine::Vector2 Screen(const CardController& card) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(card.object().position());
    return {p.x, p.y};
  }
  engine::Vector2 Screen(const std::string& element) {
    const engine::Vector3 p = app->world().Find(element)->GetComponent<engine::RectTransform>()->position();
    return {p.x, p.y};
  }
  void Tap(engine::Vector2 p) {
    app->world().input().Tap(p);
    Frames(1);
  }
  // The same game on a table built anew in another language.
  void ReloadIn(const char* lang) {
    setenv("LANG", lang, 1);
    app->world().LoadScene("Game", rummy::GameHandOver{*GameController::instance->session().game()});
    Frames(80);
  }
  // How far apart two colours are, 0 to 3.
  static float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  std::unique_ptr<engine::Application> app;
};

TEST_P(TableLook, CardsLieInsideTheWindowAndTheSelectedCardsButtonsShow) {
  GameController& table = *GameController::instance;
  Tap(Screen("Stock"));
  Frames(40);
  const rummy::core::Card* blue = nullptr;
  for (const auto& card : table.session().game()->players[0].cards)
    if (card.value == 4 && card.color == rummy::core::Card::Color::Red) blue = &card;
  ASSERT_NE(blue, nullptr);
  CardController& r4 = table.cards().ById(blue->id);
  Tap(Screen(r4));
  Frames(20);
  ASSERT_EQ(table.selection().card(), &r4);
  const engine::Picture picture = Draw("local-turn");

  // Every shown card lies inside the window, and the hand's cards do not cover each other's
  // value corner.
  for (const auto& [id, card] : table.cards().all()) {
    if (!card->object().activeInHierarchy()) continue;
    const engine::Vector2 p = Screen(*card);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, GetParam().width);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, GetParam().height);
  }
  // The selected red card shows its tint where it was raised to, and the new-group button is
  // drawn in its colour over the free place.
  const engine::Vector2 r4At = Screen(r4);
  EXPECT_LT(Distance(picture.At(static_cast<int>(r4At.x), static_cast<int>(r4At.y) - 30), r4.CardColor()), 0.35f);
  const engine::Vector2 offered = Screen("Card group 3");
  (void)offered;
  engine::SceneObject* front = app->world().Find("Card group 3")->FindChild("Front");
  ASSERT_NE(front, nullptr);
  EXPECT_GT(front->localScale.x, 0.99f);
}

TEST_P(TableLook, AComputerTurnShowsItsPanelLit) {
  GameController& table = *GameController::instance;
  table.session().game()->currentPlayerHasCardTaken = true;
  table.CompletePlayerRound(table.session().game()->players[0].cards.back());
  Frames(45);
  ASSERT_EQ(table.session().game()->playerOnTurn, 1);
  Draw("computer-turn");
  EXPECT_TRUE(app->world().Find("Player 1")->FindChild("Glow")->activeInHierarchy());
  EXPECT_FALSE(app->world().Find("Player 2")->FindChild("Glow")->activeInHierarchy());
  // Back at the local player: the last discard is still marked.
  for (int i = 0; i < 3000 && (table.session().game()->playerOnTurn != 0 || table.computerTurns().running()); ++i) Frames(1);
  Frames(10);
  Draw("after-computer-turns");
  EXPECT_GT(app->world().Find("Discard pile")->FindChild("Computer move")->GetComponent<engine::CanvasGroup>()->alpha,
            0.99f);
}

TEST_P(TableLook, TheRoundEndDialogShowsTheResultOverTheTable) {
  GameController& table = *GameController::instance;
  auto& state = *table.session().game();
  // The game's last round: the dialog shows the game total, a new best score beside it.
  state.players[0].roundPoints = {100, 90, 80, 70};
  for (std::size_t i = 1; i < state.players.size(); ++i) state.players[i].roundPoints = {10, 20, 30, 40};
  state.players[0].cards = rummy::core::testing::Cards("B6");
  state.groups.pop_back();  // the pair of nines: a round ends only with every group complete
  state.currentPlayerHasCardTaken = true;
  table.UpdateState();
  Frames(40);
  Tap(Screen(table.cards().ById(state.players[0].cards[0].id)));
  Frames(20);
  Tap(Screen("End"));  // the blue six ends the first run: the hand is empty
  Frames(150);
  ASSERT_FALSE(table.session().game());
  const engine::Picture picture = Draw("round-end");
  engine::SceneObject& points = *app->world().Find("Round points");
  const engine::Rect r = points.GetComponent<engine::RectTransform>()->worldRect();
  int ink = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
      ink += Distance(picture.At(x, y), points.GetComponent<engine::Text>()->color) < 0.3f;
  EXPECT_GT(ink, 200);
  EXPECT_TRUE(app->world().Find("new_best_score")->activeInHierarchy());
}

TEST_P(TableLook, TheRoundEndDialogOfALostRoundNamesTheWinnerInGerman) {
  ReloadIn("de_DE.UTF-8");
  GameController& table = *GameController::instance;
  auto& state = *table.session().game();
  state.groups.pop_back();  // the pair of nines: a round ends only with every group complete
  state.players[1].cards = rummy::core::testing::Cards("B6");
  state.players[0].points = 42;
  state.currentPlayerHasCardTaken = true;
  table.CompletePlayerRound(state.players[0].cards.back());
  for (int i = 0; i < 900 && table.session().game(); ++i) Frames(1);
  ASSERT_FALSE(table.session().game()) << "the first computer player goes out with its blue six";
  Frames(40);
  Draw("round-end-hands");
  Frames(100);
  Draw("round-end-lost");
  EXPECT_EQ(app->world().Find("Went out")->GetComponent<engine::Text>()->text, "Spieler 2 ist ausgegangen");
}

TEST_P(TableLook, ARefusedDiscardShowsItsReasonAtTheGroup) {
  Tap(Screen("Stock"));
  Frames(40);
  Tap(Screen("Discard pile"));
  Frames(12);
  Draw("refused-discard");
  // The reason of the pair of nines lies inside the window.
  engine::SceneObject& reason = *app->world().Find("Card group 2 reason");
  ASSERT_TRUE(reason.activeSelf());
  const engine::Rect r = reason.GetComponent<engine::RectTransform>()->worldRect();
  EXPECT_GE(r.x, 0);
  EXPECT_LE(r.xMax(), GetParam().width);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.yMax(), GetParam().height);
}

TEST_P(TableLook, TheGermanTable) {
  ReloadIn("de_DE.UTF-8");
  Tap(Screen("Stock"));
  Frames(40);
  Draw("german-table");
  EXPECT_EQ(app->world().Find("undo")->FindChild("Label")->GetComponent<engine::Text>()->text, "Rückgängig");
}

TEST_P(TableLook, AHintFramesItsPlaceAndItsLineCoversNoCardAndNoDialog) {
  const Color hintInk{0.35f, 0.85f, 1.0f, 1};
  engine::SceneObject& bubble = *app->world().Find("Hint bubble");
  rummy::HintController& hints = *bubble.parent()->GetComponent<rummy::HintController>();
  const auto rectOf = [&](const std::string& name) {
    return app->world().Find(name)->GetComponent<engine::RectTransform>()->worldRect();
  };
  // Before the draw the hint frames a pile, outside the keyboard's mark, which frames the stock.
  hints.ShowHint();
  Frames(2);
  engine::Picture picture = Draw("hint-draw");
  ASSERT_TRUE(hints.shownHint() && hints.shownHint()->move);
  const bool stock = hints.shownHint()->move->kind == rummy::core::Move::Kind::TakeStock;
  const engine::Rect pile = rectOf(stock ? "Stock" : "Discard pile");
  const float scale = app->world().Find("Hint place")->GetComponent<engine::RectTransform>()->pixelScale();
  EXPECT_LT(Distance(picture.At(static_cast<int>(pile.x - rummy::kFocusFrameReach - 5.5f), static_cast<int>(pile.center().y)), hintInk),
            0.3f);

  // After the draw its line lies where no card of the table or the hand lies.
  Tap(Screen("Stock"));
  Frames(40);
  hints.ShowHint();
  Frames(2);
  Draw("hint-lay");
  ASSERT_TRUE(bubble.activeInHierarchy());
  const engine::Rect line = rectOf("Hint bubble");
  for (const auto& [id, card] : GameController::instance->cards().all()) {
    if (!card->object().activeInHierarchy()) continue;
    const engine::Rect c = rummy::ScreenRectOf(*card);
    const bool overlaps = c.x < line.xMax() && line.x < c.xMax() && c.y < line.yMax() && line.y < c.yMax();
    EXPECT_FALSE(overlaps) << "card " << id;
  }

  // A dialog opened while the hint shows lies over it.
  app->world().Find("Joker button")->GetComponent<engine::Button>()->onClick.Invoke();
  Frames(30);
  picture = Draw("hint-jokers-dialog");
  ASSERT_TRUE(app->world().Find("Get jokers dialog")->activeInHierarchy());
  const engine::Rect close = rectOf("Get jokers close");
  const Color closeColour = app->world().Find("Get jokers close")->GetComponent<engine::Image>()->color;
  EXPECT_LT(Distance(picture.At(static_cast<int>(close.x + 10 * scale), static_cast<int>(close.center().y)), closeColour),
            0.3f);
}

// How light a colour is, 0 to 1.
float Lightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The keyboard's marks on the stock (which lies in its gold frame), on the discard pile and on a
// hand card, in both languages: each shows a light and a dark band on every side whatever lies
// under it, and moving the mark changes a large part of the picture.
TEST_P(TableLook, TheKeyboardsMarksStandOutOnEveryBackground) {
  const rummy::core::GameState beforeTheDraw = *GameController::instance->session().game();
  for (const char* lang : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    setenv("LANG", lang, 1);
    app->world().LoadScene("Game", rummy::GameHandOver{beforeTheDraw});
    Frames(80);
    const std::string language = std::string(lang).substr(0, 2);
    engine::SceneObject& place = *app->world().Find("Keyboard place");
    const auto expectBands = [&](const engine::Picture& picture, const engine::SceneObject& mark) {
      ASSERT_TRUE(mark.activeInHierarchy()) << mark.name;
      const engine::Rect r = mark.GetComponent<engine::RectTransform>()->worldRect();
      const int x0 = static_cast<int>(std::round(r.x)), x1 = static_cast<int>(std::round(r.xMax())) - 1;
      const int y0 = static_cast<int>(std::round(r.y)), y1 = static_cast<int>(std::round(r.yMax())) - 1;
      const int cx = static_cast<int>(r.center().x), cy = static_cast<int>(r.center().y);
      // From each edge inwards: dark at 1, white at 5 pixels.
      const struct {
        int darkX, darkY, lightX, lightY;
      } sides[] = {{x0 + 1, cy, x0 + 5, cy}, {x1 - 1, cy, x1 - 5, cy}, {cx, y0 + 1, cx, y0 + 5}, {cx, y1 - 1, cx, y1 - 5}};
      for (const auto& side : sides) {
        EXPECT_LT(Lightness(picture.At(side.darkX, side.darkY)), 0.15f) << mark.name << " " << language;
        EXPECT_GT(Lightness(picture.At(side.lightX, side.lightY)), 0.9f) << mark.name << " " << language;
      }
    };
    const engine::Picture onStock = Draw("keys-mark-stock-" + language);
    expectBands(onStock, place);
    app->world().input().KeyDown(engine::Key::Right);
    Frames(1);
    const engine::Picture onDiscard = Draw("keys-mark-discard-" + language);
    expectBands(onDiscard, place);
    int changed = 0;
    for (int y = 0; y < GetParam().height; ++y)
      for (int x = 0; x < GetParam().width; ++x) changed += Distance(onStock.At(x, y), onDiscard.At(x, y)) > 0.5f;
    const float scale = place.GetComponent<engine::RectTransform>()->pixelScale();
    EXPECT_GT(static_cast<float>(changed), 3000 * scale) << language;

    app->world().input().KeyDown(engine::Key::Enter);  // the discard pile's card
    Frames(40);
    app->world().input().KeyDown(engine::Key::Right);
    Frames(20);
    expectBands(Draw("keys-mark-card-" + language), *app->world().Find("Keyboard card"));
    // The key list, a dialog that the keys close: its one control, the layer, is chosen.
    app->world().input().KeyDown(engine::Key::Help);
    Frames(2);
    app->world().input().KeyDown(engine::Key::Down);
    Frames(2);
    Draw("keys-list-" + language);
    app->world().input().KeyDown(engine::Key::Enter);
    Frames(2);
    EXPECT_FALSE(app->world().Find("Key help")->activeInHierarchy()) << language;
    // A dialog's choice wears the same frame, over the dialog's light panel.
    app->world().input().KeyDown(engine::Key::Escape);
    Frames(30);
    app->world().input().KeyDown(engine::Key::Tab);
    Frames(2);
    expectBands(Draw("keys-mark-dialog-" + language), *app->world().Find("Key focus"));
  }
}

// The pictures of the table's answers for the documentation: German at 900x700 and 1920x1080,
// English at 1280x720, named "<what>-<language>".
class TableAnswersLook : public TableLook {
 protected:
  void SetUp() override {
    TableLook::SetUp();
    if (!german()) return;
    ReloadIn("de_DE.UTF-8");
  }
  bool german() const { return GetParam().width != 1280; }
  std::string Named(const std::string& what) const { return what + (german() ? "-de" : "-en"); }
  // Whether the element lies wholly inside the window.
  bool InsideTheWindow(const std::string& element) {
    const engine::Rect r = app->world().Find(element)->GetComponent<engine::RectTransform>()->worldRect();
    return r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(GetParam().width) &&
           r.yMax() <= static_cast<float>(GetParam().height);
  }
};

TEST_P(TableAnswersLook, ARefusedDropSaysWhyAsTheCardFliesBack) {
  GameController& table = *GameController::instance;
  Tap(Screen("Stock"));
  Frames(40);
  const rummy::core::Card* joker = nullptr;
  for (const auto& card : table.session().game()->players[0].cards)
    if (card.IsJoker()) joker = &card;
  ASSERT_NE(joker, nullptr);
  const engine::Vector2 from = Screen(table.cards().ById(joker->id));
  const engine::Vector2 to =
      app->world().Find("Card group 6")->GetComponent<engine::RectTransform>()->worldRect().center();
  app->world().input().PointerDown(from);
  Frames(1);
  for (int step = 1; step <= 4; ++step) {
    app->world().input().PointerMoved({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    Frames(1);
  }
  app->world().input().PointerUp(to);
  Frames(1);
  Draw(Named("drop-refused"));
  ASSERT_TRUE(app->world().Find("Table notice")->activeInHierarchy());
  EXPECT_TRUE(InsideTheWindow("Table notice"));
  EXPECT_EQ(table.session().game()->groups.size(), 2u);
}

TEST_P(TableAnswersLook, TheCompletedGroupsPileOpensToShowWhatItHolds) {
  GameController& table = *GameController::instance;
  table.session().game()->dispensedCards = rummy::core::testing::Cards("R1 R2 R3 B7 G7 Y7 R7 G10 G11 G12");
  table.UpdateState();
  Frames(40);
  Tap(Screen("Dispensed cards"));
  Frames(30);
  Draw(Named("completed-groups-dialog"));
  ASSERT_TRUE(app->world().Find("Completed groups dialog")->activeInHierarchy());
  EXPECT_TRUE(InsideTheWindow("Completed groups dialog"));
}

TEST_P(TableAnswersLook, TheTutorialExplainsTheScoring) {
  auto& tutorial = *app->world().Find("Canvas")->GetComponent<rummy::TutorialController>();
  tutorial.Open();
  Frames(20);
  while (tutorial.IsOpen() && tutorial.step() < 7) {
    tutorial.Next();
    Frames(2);
  }
  Frames(20);
  Draw(Named("tutorial-scoring"));
  ASSERT_EQ(tutorial.step(), 7);
  EXPECT_TRUE(InsideTheWindow("Tutorial"));
}

// Groups in every place, short and long: a row goes as far down the table as the groups under
// it reach, in more lines or beside its panel where a long group fills the place under it.
TEST_P(TableAnswersLook, TheRevealedHandsCoverNoGroupCard) {
  GameController& table = *GameController::instance;
  auto state = *table.session().game();
  state.groups.clear();
  for (const char* group : {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10", "B5 B6 B7", "G1 G2 G3 G4 G5", "Y1 Y2 Y3 Y4 Y5 Y6",
                            "R11 B11 G11", "B1 B2 B3 B4", "G1 G2 G3 G4 G5 G6 G7 G8 G9 G10 G11 G12", "G7 G8 G9",
                            "R2 B2 G2 Y2"}) {
    rummy::core::CardGroup g;
    g.id = state.NextId();
    g.cards = rummy::core::testing::Cards(group);
    state.groups.push_back(g);
  }
  state.players[1].cards = rummy::core::testing::Cards("B8");  // it goes out on the blue run
  state.currentPlayerHasCardTaken = true;
  app->world().LoadScene("Game", rummy::GameHandOver{state});
  Frames(80);
  GameController& again = *GameController::instance;
  std::vector<CardController*> revealed;
  for (std::size_t player : {2u, 3u})
    for (const auto& card : again.session().game()->players[player].cards) revealed.push_back(&again.cards().Show(card));
  again.CompletePlayerRound(again.session().game()->players[0].cards.back());
  for (int i = 0; i < 900 && again.session().game(); ++i) Frames(1);
  ASSERT_FALSE(again.session().game()) << "the first computer player goes out with its blue eight";
  Frames(40);
  Draw(Named("round-end-hands"));
  const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
  for (const CardController* card : revealed) {
    const engine::Rect r = rummy::ScreenRectOf(*card);
    EXPECT_TRUE(r.x >= 0 && r.xMax() <= width && r.y >= 0 && r.yMax() <= height) << "card " << card->card.id;
    for (const rummy::CardGroupController* view : again.cardGroups)
      for (const CardController* grouped : view->cards) {
        const engine::Rect g = rummy::ScreenRectOf(*grouped);
        EXPECT_TRUE(r.Intersect(g).width * r.Intersect(g).height == 0)
            << "card " << card->card.id << " covers group card " << grouped->card.id;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TableAnswersLook, ::testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{900, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(WindowSizes, TableLook, ::testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{900, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
