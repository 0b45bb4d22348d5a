// The "ScoreBoard" scene: the best game totals with the scorers' avatars, the play statistics,
// the world rank and a button back to the main menu.
#pragma once

namespace engine {
class World;
}

namespace rummy {

void BuildScoreBoardScene(engine::World& world);

}  // namespace rummy
