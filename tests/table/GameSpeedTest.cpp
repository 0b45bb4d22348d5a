// The pace chosen in the new-game panel reaches the table: every card move of a refresh and the
// pause before the computer's first move stretch or shrink with it.
#include "menus/GameConfigDialogController.h"
#include "platform/engine/Preferences.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using Speed = rummy::GameConfigDialogController::Speed;

struct PaceCase {
  Speed speed;
  float cardMoveSeconds;
};

class GameSpeedTest : public TableTest, public ::testing::WithParamInterface<PaceCase> {};

// Frames of the fixed 1/60 s step until the animation sequence has run to its end.
int FramesUntilComplete(const std::shared_ptr<engine::Sequence>& sequence, testing_support::TestWorld& tw) {
  int frames = 0;
  while (!sequence->IsComplete() && frames < 600) {
    tw.Frames(1);
    ++frames;
  }
  return frames;
}

TEST_P(GameSpeedTest, TheChosenPaceSetsTheCardMovesOfARefresh) {
  rummy::GameConfigDialogController::SetGameSpeed(GetParam().speed);
  Open(CraftedGame(2, "R1 R2 R3 G5 B7"));
  EXPECT_FLOAT_EQ(table().cardAnimationDuration, GetParam().cardMoveSeconds);
  TapElement("Stock");
  auto refresh = table().UpdateState();
  const int frames = FramesUntilComplete(refresh, tw);
  // The longest card move decides the refresh; one frame more for the callbacks.
  EXPECT_NEAR(frames, GetParam().cardMoveSeconds * 60, 2);
}

TEST_P(GameSpeedTest, TheComputersPauseAtTheStartFollowsThePace) {
  rummy::GameConfigDialogController::SetGameSpeed(GetParam().speed);
  GameState game = CraftedGame(2, "R1 R2 R3 G5 B7");
  game.playerOnTurn = 1;
  Load(std::move(game));
  const double pause = GetParam().cardMoveSeconds / 0.4 * 1.0;
  // The first refresh comes at 0.1 s; the driver starts the pause after it.
  tw.Frames(static_cast<int>((0.1 + pause) * 60) - 3);
  EXPECT_FALSE(table().computerTurns().running());
  EXPECT_EQ(state().playerOnTurn, 1);
  tw.Frames(6);
  EXPECT_TRUE(table().computerTurns().running() || state().playerOnTurn != 1);
}

INSTANTIATE_TEST_SUITE_P(Paces, GameSpeedTest,
                         ::testing::Values(PaceCase{Speed::Slow, 0.8f}, PaceCase{Speed::Normal, 0.4f},
                                           PaceCase{Speed::Fast, 0.4f / 3}));

TEST(GameSpeed, AnUnknownStoredPaceReadsAsNormal) {
  testing_support::TestWorld tw;
  EXPECT_EQ(rummy::GameConfigDialogController::GameSpeed(), Speed::Normal);
  engine::PlayerPrefs::SetInt("game_speed", 7);
  EXPECT_EQ(rummy::GameConfigDialogController::GameSpeed(), Speed::Normal);
  EXPECT_FLOAT_EQ(rummy::GameConfigDialogController::SpeedFactor(), 1.0f);
}

}  // namespace
}  // namespace table_testing
