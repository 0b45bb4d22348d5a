// What a thumb meets on a phone held sideways (915x412 and 740x360 points, 2.625 pixels a
// point, a touch screen), in German and English: the touch area of every control of every
// scene and of every dialog, opened one at a time, and of the hand's cards, as the input
// routing hands out touches (each control's area ends where a touch goes elsewhere), and the
// size every text is drawn at once fitted into its box. Each smallest figure is printed, in
// points (CSS pixels), and held to a thumb's bounds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "menus/ModalDialog.h"
#include "menus/scenes/GameHandOver.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextFit.h"
#include "platform/sdl/FontSet.h"
#include "rules/GameState.h"
#include "table/input/HandDragArea.h"
#include "table/presentation/GameController.h"
#include "table/views/CardController.h"
#include "table/views/PlayerCardsController.h"
#include "tests/menus/AllScenes.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Rect;
using engine::Vector2;
using testing_support::AllScenes;
using testing_support::Listed;
using testing_support::PathOf;
using testing_support::SceneCase;

constexpr float kPixelsPerPoint = 2.625f;
constexpr float kSmallestTouchSide = 48;  // points
constexpr float kSmallestText = 12;       // points

struct Phone {
  int width, height;  // points
};

// What is not laid out for a thumb yet: the difficulty's one-line explanation, the menu's
// version line, and the table's hint and arrange buttons, stacked beside the completed groups.
const char* const kNotYetSized[] = {
    "Canvas/GameConfigDialog/difficulty_meaning", "Canvas/Version label", "Canvas/hint", "Canvas/arrange"};

bool NotYetSized(const std::string& name) {
  for (const char* prefix : kNotYetSized)
    if (name.starts_with(prefix)) return true;
  return false;
}

// The smallest of one kind of figure and what had it, and what else falls below the bound.
struct Smallest {
  explicit Smallest(float underThis) : bound(underThis) {}
  float bound;
  float size = std::numeric_limits<float>::infinity();
  std::string what;
  std::vector<std::string> under;
  void Note(float candidate, const std::string& name) {
    if (candidate < size) {
      size = candidate;
      what = name;
    }
    if (candidate < bound && !NotYetSized(name)) under.push_back(name + " " + std::to_string(candidate));
  }
};

// How many whole points from `from` in the direction `unit` a touch still goes where `takes`
// says it goes, up to kFarEnough. A control's share of the screen is one piece along each line
// through its centre, so that its end is found by halving.
constexpr int kFarEnough = 64;
template <typename Takes>
float Extent(Vector2 from, Vector2 unit, const Takes& takes) {
  const auto at = [&](int n) {
    return takes({from.x + unit.x * kPixelsPerPoint * float(n), from.y + unit.y * kPixelsPerPoint * float(n)});
  };
  int inside = 0, outside = kFarEnough + 1;
  while (outside - inside > 1) {
    const int middle = (inside + outside) / 2;
    (at(middle) ? inside : outside) = middle;
  }
  return float(inside);
}

// The smaller side, in points, of the span through `centre` in which a touch goes where
// `takes` says (to the nearest point); 0 when the centre itself goes elsewhere.
template <typename Takes>
float TouchSide(Vector2 centre, const Takes& takes) {
  if (!takes(centre)) return 0;
  const float across = Extent(centre, {1, 0}, takes) + Extent(centre, {-1, 0}, takes) + 1;
  const float up = Extent(centre, {0, 1}, takes) + Extent(centre, {0, -1}, takes) + 1;
  return std::min(across, up);
}

bool Shown(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = &object; o; o = o->parent()) {
    if (o->localScale.x == 0 || o->localScale.y == 0) return false;
    if (auto* group = o->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0.01f) return false;
  }
  return object.activeInHierarchy();
}

// Every control below `root` that is shown and takes touches now.
void NoteControls(const engine::SceneObject& root, Smallest& smallest) {
  for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>()) {
    const Rect r = control->object().GetComponent<engine::RectTransform>()->worldRect();
    if (!Shown(control->object()) || !control->IsInteractable() || r.width <= 0 || r.height <= 0) continue;
    const float side = TouchSide(r.center(), [control](Vector2 p) { return engine::Input::HitTest(p) == control; });
    smallest.Note(side, PathOf(control->object()));
  }
}

// The hand's cards: a touch that the input routing hands to the hand's area picks the card
// the hand finds there.
void NoteHandCards(Smallest& smallest) {
  rummy::GameController* table = rummy::GameController::instance;
  const engine::Camera* camera = engine::Camera::main();
  if (!table || !table->game() || !camera || !table->playerController) return;
  const rummy::PlayerCardsController& hand = *table->playerController;
  for (const auto& card : table->game()->players[0].cards) {
    const rummy::CardController& view = table->cards().ById(card.id);
    const engine::Vector3 at = camera->WorldToScreenPoint(view.object().position());
    const float side = TouchSide({at.x, at.y}, [&](Vector2 p) {
      return dynamic_cast<rummy::HandDragArea*>(engine::Input::HitTest(p)) && hand.CardAt(p) == &view;
    });
    smallest.Note(side, "hand card " + std::to_string(card.value));
  }
}

// How a dialog rests in its scene, to be put back after it was opened for the count.
struct Resting {
  engine::SceneObject* object;
  bool active;
  engine::Vector3 scale;
};

class PhoneSizes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PhoneSizes, EveryControlTakesAThumbAndEveryTextIsReadable) {
  engine::FontSet fonts;
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const char* lang : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    setenv("LANG", lang, 1);
    for (const Phone phone : {Phone{915, 412}, Phone{740, 360}}) {
      testing_support::TestWorld t;
      engine::World::RunStartHooks();
      engine::Device::SetScreen({.touch = true, .pixelsPerPoint = kPixelsPerPoint});
      t.world.SetScreenSize(static_cast<int>(std::lround(phone.width * kPixelsPerPoint)),
                            static_cast<int>(std::lround(phone.height * kPixelsPerPoint)));
      // A game in progress, so that the menu offers to resume it and the summary shows rounds.
      rummy::core::GameState game = rummy::core::GameState::NewGameState(4);
      for (auto& player : game.players) player.roundPoints = {123, 45};
      rummy::SavedGame::Save(&game);
      t.world.RegisterScene(GetParam().name, GetParam().build);
      t.world.LoadScene(GetParam().name, rummy::GameHandOver{game});
      t.Frames(90);

      Smallest targets{kSmallestTouchSide}, texts{kSmallestText}, cards{kSmallestTouchSide};
      std::vector<ModalDialog*> dialogs;
      for (const auto& root : t.world.roots())
        for (ModalDialog* dialog : root->GetComponentsInChildren<ModalDialog>(true)) dialogs.push_back(dialog);
      // The scene with every dialog shrunk away (its shade goes with it), then each dialog alone.
      std::vector<Resting> resting;
      for (ModalDialog* dialog : dialogs) {
        resting.push_back({&dialog->object(), dialog->object().activeSelf(), dialog->object().localScale});
        dialog->object().localScale = {0, 0, 1};
      }
      t.Frames(1);
      for (const auto& root : t.world.roots()) NoteControls(*root, targets);
      NoteHandCards(cards);
      for (ModalDialog* dialog : dialogs) {
        // Opened over what its parent holds, as the scenes open their dialogs.
        dialog->object().SetSiblingIndex(static_cast<int>(dialog->object().parent()->children().size()) - 1);
        dialog->object().SetActive(true);
        testing_support::OpenEverything(dialog->object());
        t.Frames(1);
        NoteControls(dialog->object(), targets);
        dialog->object().localScale = {0, 0, 1};
        t.Frames(1);
      }
      for (const Resting& r : resting) {
        r.object->localScale = r.scale;
        r.object->SetActive(r.active);
      }
      for (const auto& root : t.world.roots()) testing_support::OpenEverything(*root);
      for (const auto& [text, box, fitted] : testing_support::FittedTexts(t.world, fonts))
        texts.Note(float(fitted.pixelSize) / kPixelsPerPoint, PathOf(text->object()) + " \"" + text->text + "\"");
      const std::vector<std::string> crammed = testing_support::TextsThatDoNotFit(t.world, fonts);

      const std::string at = std::string(GetParam().name) + " " + lang + " " + std::to_string(phone.width) + "x" +
                             std::to_string(phone.height);
      std::printf("%s: smallest touch target %.1f pt (%s), smallest text %.1f pt (%s)\n", at.c_str(), targets.size,
                  targets.what.c_str(), texts.size, texts.what.c_str());
      if (cards.what.size()) std::printf("%s: narrowest hand card %.1f pt\n", at.c_str(), cards.size);
      // The hand's row is 48 points a card where a 19.5:9 screen leaves it the room.
      if (phone.width == 915) {
        EXPECT_TRUE(cards.under.empty()) << at << ": hand cards:" << Listed(cards.under);
      }
      EXPECT_TRUE(targets.under.empty()) << at << ": touch targets under 48 points:" << Listed(targets.under);
      EXPECT_TRUE(texts.under.empty()) << at << ": texts under 12 points:" << Listed(texts.under);
      EXPECT_TRUE(crammed.empty()) << at << ":" << Listed(crammed);
      if (auto* overlay = adsdk::AdOverlay::Shown()) overlay->Close();
      if (auto* overlay = adsdk::AdOverlay::Shown()) overlay->Close();
      engine::Device::SetScreen({});
    }
  }
  setenv("LANG", "en_US.UTF-8", 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhoneSizes, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
