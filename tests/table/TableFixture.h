// The game scene in a test world: a crafted game handed to the table, frames on the fixed-step
// clock, and taps through the input routing at the places where the table shows things.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "menus/scenes/GameHandOver.h"
#include "menus/scenes/SavedGame.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"
#include "table/guidance/TutorialController.h"
#include "tests/platform/TestWorld.h"
#include "tests/rules/CardNotation.h"

namespace table_testing {

using rummy::CardController;
using rummy::CardGroupController;
using rummy::GameController;
using rummy::core::Card;
using rummy::core::GameState;
using rummy::core::testing::Cards;
using rummy::core::testing::Notation;

// The device language for the texts a test reads ("en_US.UTF-8", "de_DE.UTF-8").
inline void UseLanguage(const char* lang) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", lang, 1);
}

// A seeded game of `players` in which the local player holds `hand` and the table the groups
// given, on turn and with no card taken yet.
inline GameState CraftedGame(int players, const std::string& hand, const std::vector<std::string>& groups = {}) {
  zolb::core::SeedSource::Fix(42);
  GameState state = GameState::NewGameState(players);
  state.players[0].cards = Cards(hand);
  for (const std::string& group : groups) {
    rummy::core::CardGroup g;
    g.id = state.NextId();
    g.cards = Cards(group);
    state.groups.push_back(g);
  }
  state.firstPointsCollected = true;
  return state;
}

class TableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    zolb::core::SeedSource::UseClock();
  }

  // Opens the game scene with `state`, without waiting. The player has seen the tutorial
  // (its panel would lie over the places the tests tap); TutorialTest shows the first table.
  void Load(GameState state) {
    engine::PlayerPrefs::SetInt(rummy::TutorialController::FLAG_NAME, 1);
    tw.world.RegisterScene("Game", rummy::BuildGameScene);
    tw.world.RegisterScene("MainMenu", [](engine::World&) {});
    tw.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
    tw.world.LoadScene("Game", rummy::GameHandOver{std::move(state)});
  }
  // Opens the game scene and waits past its start-up (first refresh at 0.1 s, the computer
  // players' first chance 1.0 s later).
  void Open(GameState state) {
    Load(std::move(state));
    Frames(75);
  }

  void Frames(int n) { tw.Frames(n); }
  // Long enough for a refresh: the card moves and the callbacks after them.
  void Settle() { tw.Frames(40); }

  GameController& table() { return *GameController::instance; }
  GameState& state() { return *table().session().game(); }
  // The game as the round end closed it: on the table, then handed to the summary; none before.
  const GameState* ClosedGame() const {
    if (tw.world.sceneName() == rummy::SceneLoader::GAME_STATS_SCENE) {
      const rummy::GameHandOver* shown = rummy::GameHandOver::Of(tw.world);
      return shown ? &shown->game : nullptr;
    }
    const GameController* table = GameController::instance;
    return table && table->session().closedGame() ? &*table->session().closedGame() : nullptr;
  }

  engine::SceneObject& Find(const std::string& name) {
    engine::SceneObject* found = tw.world.Find(name);
    if (!found) throw std::runtime_error("no scene object " + name);
    return *found;
  }
  engine::Vector2 ScreenOf(engine::SceneObject& element) {
    const engine::Vector3 p = element.GetComponent<engine::RectTransform>()->position();
    return {p.x, p.y};
  }
  engine::Vector2 ScreenOf(const CardController& card) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(card.object().position());
    return {p.x, p.y};
  }
  void Tap(engine::Vector2 screen) {
    tw.world.input().Tap(screen);
    Frames(1);
  }
  void TapElement(const std::string& name) { Tap(ScreenOf(Find(name))); }
  // A drag through the input routing: down at `from`, four moves, up at `to`.
  void DragPointer(engine::Vector2 from, engine::Vector2 to) {
    tw.world.input().PointerDown(from);
    Frames(1);
    for (int step = 1; step <= 4; ++step) {
      const float t = static_cast<float>(step) / 4;
      tw.world.input().PointerMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frames(1);
    }
    tw.world.input().PointerUp(to);
    Frames(1);
  }

  // The view of the hand card with this notation ("R5", "J").
  CardController& HandCard(const std::string& notation) {
    for (const Card& card : state().players[0].cards)
      if (Notation({card}) == notation) return table().cards().ById(card.id);
    throw std::runtime_error("no hand card " + notation);
  }
  // Selects a hand card by tapping it, and waits until the offered buttons have grown.
  void Select(const std::string& notation) {
    Tap(ScreenOf(HandCard(notation)));
    Frames(12);
  }
  engine::SceneObject& GroupButton(int view, const std::string& button) {
    engine::SceneObject* found = Find("Card group " + std::to_string(view + 1)).FindChild(button);
    if (!found) throw std::runtime_error("no button " + button);
    return *found;
  }
  bool Shown(engine::SceneObject& element) { return element.localScale.x > 0.99f; }
  void TapGroupButton(int view, const std::string& button) {
    Tap(ScreenOf(GroupButton(view, button)));
    Settle();
  }

  std::string HandNotation() { return Notation(state().players[0].cards); }
  std::string GroupNotation(int view) {
    const rummy::core::CardGroup* group = table().cardGroups[static_cast<std::size_t>(view)]->Group();
    return group ? Notation(group->cards) : "";
  }

  testing_support::TestWorld tw;
};

}  // namespace table_testing
