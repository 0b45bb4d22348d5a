// What a scene that plays or shows a game is handed when it is loaded: the game, and whether
// the tutorial opens over its table. The scenes that hand a game on (the menu, the summary, the
// table at a round's end) load the next one with it, so that no scene reaches into another.
#pragma once

#include "platform/engine/World.h"
#include "rules/GameState.h"

namespace rummy {

struct GameHandOver {
  enum class Tutorial {
    None,
    // Over the handed game, whatever the run-once flag says.
    OverGame,
    // Over cards dealt for the purpose: the table only shows it, and closing it leaves the table.
    WithoutGame,
  };
  core::GameState game;
  Tutorial tutorial = Tutorial::None;

  // What the scene being built, or shown, was handed; none when it was loaded by name alone.
  static const GameHandOver* Of(const engine::World& world) { return std::any_cast<GameHandOver>(&world.sceneHandOver()); }
};

}  // namespace rummy
