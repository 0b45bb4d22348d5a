/*
 * Checks the timing and the endings of tweens and sequences on a clock of 0.1 s a frame. A tween
 * made between frames stands at time zero in the next frame, so one of 0.4 s ends in the fifth
 * frame stepped. Tests therefore step one frame more than the duration suggests, and often check
 * just before the end as well. Kill, Complete, Restart and Rewind are called between frames and
 * checked before or after further steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TweenAnimation.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Tweens::Move;
using engine::Tweens::NewSequence;
using testing_support::TestWorld;

// Steps of 0.1 s make every time below land on a frame.
struct TweenTest : ::testing::Test {
  TestWorld t{0.1};
  // Create is not handed a world, so one must exist already: members are initialized in
  // declaration order, and t has to stay above card.
  engine::SceneObject& card = engine::SceneObject::Create("card");
};

TEST_F(TweenTest, AMoveStartsInTheNextFrameAndEndsExactlyAtItsTarget) {
  auto move = Move(card, {4, 0, 0}, 0.4f);
  move->SetEase(engine::Ease::Linear);
  t.Frames(1);  // frame 0: made in it, so it has not moved
  EXPECT_EQ(card.position().x, 0);
  t.Frames(2);
  EXPECT_NEAR(card.position().x, 2, 1e-5);
  t.Frames(2);
  EXPECT_EQ(card.position(), (engine::Vector3{4, 0, 0}));
  EXPECT_TRUE(move->IsComplete());
}

TEST_F(TweenTest, SequenceCallbacksRunAfterInsertedTweensInTheOrderAppended) {
  std::vector<std::string> order;
  auto sequence = NewSequence();
  auto longMove = Move(card, {1, 0, 0}, 0.4f);
  longMove->OnComplete([&] { order.push_back("long move"); });
  auto shortScale = engine::Tweens::Scale(card, {2, 2, 1}, 0.2f);
  shortScale->OnComplete([&] { order.push_back("short"); });
  sequence->Insert(0, longMove).Insert(0, shortScale);
  sequence->AppendCallback([&] { order.push_back("first callback"); });
  sequence->AppendCallback([&] { order.push_back("second callback"); });
  sequence->OnComplete([&] { order.push_back("sequence"); });
  // Four frames reach 0.3 s, past the short tween's 0.2 s but not the long one's 0.4 s. The
  // appended callbacks wait for the longest inserted tween, so the fifth frame brings everything
  // else at once.
  t.Frames(4);
  EXPECT_EQ(order, std::vector<std::string>{"short"});
  t.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"short", "long move", "first callback", "second callback", "sequence"}));
}

TEST_F(TweenTest, ASequenceInASequenceRunsAsOneOfItsAnimations) {
  std::vector<std::string> order;
  auto layout = NewSequence();  // a view's layout, inserted into the refresh
  layout->AppendInterval(0.1f).Append(Move(card, {1, 0, 0}, 0.2f)).AppendCallback([&] { order.push_back("layout"); });
  auto refresh = NewSequence();
  refresh->Insert(0, layout).AppendCallback([&] { order.push_back("refresh"); });
  // The layout lasts 0.1 + 0.2 = 0.3 s, and so does the refresh around it. Three frames reach only
  // 0.2 s; in the fourth both callbacks are due, the inner one first.
  t.Frames(3);
  EXPECT_TRUE(order.empty());
  t.Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"layout", "refresh"}));
  EXPECT_EQ(card.position().x, 1);
}

TEST_F(TweenTest, KillingASequenceEndsItsAnimationsSoWaitsForThemEnd) {
  auto move = Move(card, {1, 0, 0}, 1.0f);
  auto sequence = NewSequence();
  sequence->Insert(0, move);
  t.Frames(3);
  sequence->Kill();
  EXPECT_FALSE(move->IsActive());
  // Inactive but not complete is what tells a killed animation from one that reached its end.
  EXPECT_FALSE(move->IsComplete());
}

TEST_F(TweenTest, AnIntervalLengthensASequence) {
  bool called = false;
  auto sequence = NewSequence();
  sequence->AppendInterval(0.3f).AppendCallback([&] { called = true; });
  t.Frames(3);
  EXPECT_FALSE(called);
  t.Frames(1);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndEndsOnlyItsSequence) {
  int later = 0;
  auto failing = NewSequence();
  failing->AppendCallback([] { throw std::runtime_error("no view"); }).AppendCallback([&] { ++later; });
  auto other = NewSequence();
  other->AppendCallback([&] { ++later; });
  t.Frames(2);
  // The one count comes from the other sequence: the callback after the throwing one is dropped.
  EXPECT_EQ(later, 1);
  EXPECT_FALSE(failing->IsActive());
  EXPECT_EQ(t.log.Count("Animation callback failed: no view"), 1);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  auto killed = Move(card, {10, 0, 0}, 1.0f);
  t.Frames(3);
  const float reached = card.position().x;
  killed->Kill();
  t.Frames(3);
  EXPECT_EQ(card.position().x, reached);
  bool completed = false;
  auto completing = Move(card, {-5, 0, 0}, 1.0f);
  completing->OnComplete([&] { completed = true; });
  // Takes effect inside the call, with no frame stepped: the card is put on its target and the
  // completion callback runs.
  completing->Complete();
  EXPECT_EQ(card.position().x, -5);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, AnEndlessYoyoFadeGoesBackAndForth) {
  auto& group = engine::SceneObject::Create("highlight").AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  // The returned handle is dropped and the fade still runs, so callers need not hold on to a
  // tween. A loop count of -1 repeats it without end.
  engine::Tweens::Fade(group, 1, 1.0f)->SetEase(engine::Ease::Linear).SetLoops(-1, true);
  t.Frames(6);  // 0.5 s into the first run
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
  t.Frames(5);
  EXPECT_NEAR(group.alpha, 1.0f, 1e-4);
  t.Frames(5);  // half way back
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
  // Ends the fade through its target, as no handle was kept. Without this, three more frames would
  // take alpha from 0.5 down to 0.2.
  engine::Tweens::Kill(&group);
  t.Frames(3);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
}

TEST_F(TweenTest, AnAnimationOfADestroyedObjectEndsQuietly) {
  auto move = Move(card, {3, 0, 0}, 0.5f);
  t.Frames(2);
  card.Destroy();
  t.Frames(10);
  EXPECT_FALSE(move->IsActive());
  EXPECT_TRUE(t.log.Lines().empty());
}

// The sequence is taken by value, so the suspended routine shares its ownership; resumedIn is a
// reference and must outlive the routine.
engine::Routine AwaitSequence(std::shared_ptr<engine::Sequence> s, int64_t& resumedIn) {
  co_await engine::WaitForCompletion(s);
  resumedIn = engine::Time::frameCount();
}

TEST_F(TweenTest, ARoutineWaitingForASequenceResumesInTheFrameAfterItsEnd) {
  struct Owner : engine::Behaviour {};
  auto& owner = card.AddComponent<Owner>();
  auto sequence = NewSequence();
  sequence->Insert(0, Move(card, {1, 1, 0}, 0.3f));
  int64_t resumedIn = -1;
  owner.StartCoroutine(AwaitSequence(sequence, resumedIn));
  t.Frames(4);  // frames 0..3: the move ends in frame 3
  EXPECT_FALSE(sequence->IsActive());
  EXPECT_EQ(resumedIn, -1);
  t.Frames(1);
  EXPECT_EQ(resumedIn, 4);
}

TEST_F(TweenTest, RestartReplaysFromTheStartValues) {
  card.localPosition = {0, 0, 0};
  auto move = Move(card, {2, 0, 0}, 0.2f);
  t.Frames(4);
  EXPECT_EQ(card.position().x, 2);
  move->Restart();
  // Restart puts the start value back at once, even on a move that has already finished, and the
  // next frames replay it.
  EXPECT_EQ(card.position().x, 0);
  t.Frames(3);
  EXPECT_EQ(card.position().x, 2);
}

TEST_F(TweenTest, ASceneAnimationRewindsAndReplaysOnRequest) {
  auto& bounce = card.AddComponentWith<engine::TweenAnimation>([](engine::TweenAnimation& a) {
    // A recipe rather than a finished tween: the component is given the function that builds the
    // animation for an object. Without a call to Restart or Play the card stays where it is.
    a.make = [](engine::SceneObject& o) { return engine::Tweens::LocalMoveY(o, 1, 0.2f); };
  });
  t.Frames(5);
  EXPECT_EQ(card.localPosition.y, 0);  // not played by itself
  bounce.Restart();
  t.Frames(4);
  EXPECT_EQ(card.localPosition.y, 1);
  bounce.Rewind();
  EXPECT_EQ(card.localPosition.y, 0);
  t.Frames(2);
  EXPECT_EQ(card.localPosition.y, 0);  // rewound animations wait for Play
  bounce.Play();
  t.Frames(3);
  EXPECT_EQ(card.localPosition.y, 1);
}

}  // namespace
