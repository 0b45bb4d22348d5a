/*
 * Checks the flying points labels, the schedule that keeps them apart and the counters with
 * rolling digits, by running frames and reading positions, texts and started sounds. A label test
 * copies a template, places the copy, calls ShowPoints and follows the flight to its end; sounds
 * go to a recording backend meanwhile. The schedule tests need no scene: they book flights and
 * work out for themselves where the labels would be. The counter tests set a target on a counter
 * or directly on a digit, and judge the roll by the text that lies inside the digit's cell as well
 * as by stored values.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "table/points/AnimatedCounterController.h"
#include "table/points/DigitAnimator.h"
#include "table/points/PointsLabelSchedule.h"
#include "table/points/ScoredCardPointsController.h"
#include "table/points/TableSounds.h"
#include "tests/platform/TestWorld.h"

namespace {

using rummy::AnimatedCounterController;
using rummy::DigitAnimator;
using rummy::ScoredCardPointsController;
using Reason = rummy::core::EarnedPoints::Reason;
using engine::ui::Layout;

// Keeps clip ids in the order of the calls and makes no sound, so a test can tell which clips were
// started and how often.
struct RecordingBackend : engine::AudioBackend {
  std::vector<uint64_t> played;
  void Play(const engine::AudioClip& clip, float) override { played.push_back(clip.id()); }
  void SetMasterVolume(float) override {}
};

// Installs a recording backend for the lifetime of a test.
struct RecordedAudio {
  RecordingBackend backend;
  RecordedAudio() { engine::Audio::SetBackend(&backend); }
  // The backend dies with this object while Audio holds its address, so the pointer has to be
  // cleared here. As that leaves no backend at all, two of these should not overlap.
  ~RecordedAudio() { engine::Audio::SetBackend(nullptr); }
};

rummy::core::EarnedPoints Earned(int32_t points, Reason reason) {
  rummy::core::EarnedPoints earned;
  earned.points = points;
  earned.reason = reason;
  return earned;
}

// ---------------------------------------------------------------------------------------------
// Points labels

TEST(PointsLabel, ReasonTextsAndLabelTexts) {
  struct Case {
    Reason reason;
    int32_t points;
    std::string reasonText, label;  // the stored text; the label in the player's language
  };
  // A reason without a text still leaves the space behind the number, as in "+12 ". The row cast
  // from 9 expects the same treatment for a value the labels have no text for.
  const std::vector<Case> cases = {
      {Reason::NONE, 12, "", "+12 "},
      {Reason::GROUP_STARTED, 20, "FIRST CARD", "+20 First card"},
      {Reason::GROUP_FINISHED, 50, "LAST CARD", "+50 Last card"},
      {Reason::CARD_ADDED_TO_GROUP, 7, "", "+7 "},
      {Reason::JOKER_SWAP, 20, "JOKER SWAP", "+20 Joker swap"},
      {Reason::ROUND_END, 50, "ROUND END", "+50 Round end"},
      {static_cast<Reason>(9), 3, "", "+3 "},
  };
  // In the POSIX order LC_ALL and LC_MESSAGES outrank LANG, so both must go before LANG can
  // decide. Otherwise the English labels expected below would depend on the machine's settings.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  testing_support::TestWorld t;
  auto& label = ScoredCardPointsController::BuildTemplate(engine::ui::CreateCanvas("Canvas"));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    EXPECT_EQ(ScoredCardPointsController::GetString4Reason(c.reason), c.reasonText);
    label.ShowPoints(Earned(c.points, c.reason), {0, 0, 0});
    // No frame runs between the call and this check: the text has to be set by ShowPoints itself.
    EXPECT_EQ(label.points->text, c.label);
  }
}

struct PointsLabelTest : ::testing::Test {
  // Steps of 1/64 s add up exactly, so that one second is exactly 64 frames.
  testing_support::TestWorld t{1.0 / 64};
  engine::SceneObject& canvas = engine::ui::CreateCanvas("Canvas");
  ScoredCardPointsController& label_template = ScoredCardPointsController::BuildTemplate(canvas);

  PointsLabelTest() {
    // The template is hidden, yet copies made from it must come out active, which the first test
    // checks. The frame lets start steps run before a test begins.
    label_template.object().SetActive(false);
    t.Frames(1);
  }
};

TEST_F(PointsLabelTest, ACopyHasTheTemplatesLookAndIsShownAsTheLastChild) {
  engine::ui::CreateRect(canvas, "Counter");  // the copy goes after whatever follows the template
  ScoredCardPointsController& label = label_template.Instantiate();
  EXPECT_EQ(label.object().parent(), &canvas);
  EXPECT_EQ(canvas.children().back().get(), &label.object());
  EXPECT_TRUE(label.object().activeInHierarchy());
  ASSERT_NE(label.points, nullptr);
  // The copy must refer to its own text. If it kept the template's pointer, its points would be
  // written on the hidden template.
  EXPECT_NE(label.points, label_template.points);
  EXPECT_EQ(&label.points->object(), &label.object());
  EXPECT_EQ(label.points->fontSize, label_template.points->fontSize);
  EXPECT_EQ(label.points->color, label_template.points->color);
  EXPECT_EQ(label.points->bold, label_template.points->bold);
  EXPECT_EQ(Layout(label).sizeDelta, Layout(label_template).sizeDelta);
  EXPECT_NE(label.object().GetComponent<engine::AudioSource>(), nullptr);
  // Stops here on different sizes, since the loop below uses one index for both lists.
  ASSERT_EQ(label.scoreAudio.size(), label_template.scoreAudio.size());
  for (std::size_t i = 0; i < label.scoreAudio.size(); ++i)
    EXPECT_EQ(label.scoreAudio[i].clip, label_template.scoreAudio[i].clip);
}

TEST_F(PointsLabelTest, FliesStraightToItsTargetInOneSecondAndIsDestroyedOnArrival) {
  ScoredCardPointsController& label = label_template.Instantiate();
  const engine::Vector3 start{200, 100, 0}, target{800, 600, 0};
  Layout(label).SetPosition(start);
  // A weak pointer shows whether the object is gone without keeping it alive. After the arrival
  // the reference `label` must not be used any more.
  std::weak_ptr<engine::SceneObject> object = label.object().weak_from_this();
  auto flight = label.ShowPoints(Earned(20, Reason::GROUP_STARTED), target);
  EXPECT_FLOAT_EQ(flight->duration(), 1.0f);
  auto at = [&] { return Layout(label).position(); };
  auto expectAlongThePath = [&](float progress) {
    EXPECT_NEAR(at().x, start.x + (target.x - start.x) * progress, 0.01f);
    EXPECT_NEAR(at().y, start.y + (target.y - start.y) * progress, 0.01f);
  };
  t.Frames(1);  // the flight has begun where the label was placed
  // One frame of 64 is done, so x is 200 + 600 / 64 = 209.375 and y is 100 + 500 / 64, about
  // 107.8.
  expectAlongThePath(1.0f / 64);
  t.Frames(31);
  expectAlongThePath(0.5f);  // linear: half way at half time
  t.Frames(31);
  expectAlongThePath(63.0f / 64);
  // 1 + 31 + 31 makes 63 frames, so the label must still exist; the next frame is the 64th and
  // completes the second.
  EXPECT_FALSE(label.object().destroyed());
  t.Frames(1);
  // Either state counts as removed: the memory is already released, or the object is marked as
  // destroyed while something still holds it.
  EXPECT_TRUE(object.expired() || object.lock()->destroyed());
  EXPECT_TRUE(flight->IsComplete());
}

TEST_F(PointsLabelTest, ALabelRemovedDuringItsFlightEndsTheFlightQuietly) {
  ScoredCardPointsController& label = label_template.Instantiate();
  auto flight = label.ShowPoints(Earned(12, Reason::NONE), {800, 600, 0});
  // About a third of the 64 frames, so the label goes in mid-flight. The 60 frames after that
  // reach beyond the moment of its arrival.
  t.Frames(20);
  label.object().Destroy();  // the round-end points remove their copies, a scene change removes all
  t.Frames(60);
  EXPECT_FALSE(flight->IsActive());
  // An empty log shows that the flight reported no trouble over its lost label.
  EXPECT_TRUE(t.log.Lines().empty());
}

TEST_F(PointsLabelTest, TheFirstSoundOfTheReasonPlaysWhenThePointsAreShown) {
  const auto first = engine::AudioClip::Tone(440, 0.1f), second = engine::AudioClip::Tone(660, 0.1f),
             swap = engine::AudioClip::Tone(880, 0.1f);
  // Two entries share GROUP_STARTED, to show that the earlier one wins and that they do not sound
  // together. Changing the template is enough, because copies take over its list.
  label_template.scoreAudio = {{Reason::GROUP_STARTED, first},
                               {Reason::JOKER_SWAP, swap},
                               {Reason::GROUP_STARTED, second},
                               {Reason::ROUND_END, nullptr}};
  struct Case {
    Reason reason;
    std::vector<uint64_t> played;
  };
  const std::vector<Case> cases = {
      {Reason::GROUP_STARTED, {first->id()}},
      {Reason::JOKER_SWAP, {swap->id()}},
      {Reason::ROUND_END, {}},  // an entry without a clip
      {Reason::NONE, {}},
      {Reason::GROUP_FINISHED, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    // A recorder made anew for the case, so `played` starts empty and holds this label's sounds
    // alone.
    RecordedAudio audio;
    label_template.Instantiate().ShowPoints(Earned(5, c.reason), {0, 0, 0});
    EXPECT_EQ(audio.backend.played, c.played);  // at the call, before any frame
  }
}

TEST_F(PointsLabelTest, TheGamesLabelsSoundForEveryScoringReason) {
  const auto& sounds = rummy::TableSounds::ScoringSounds();
  EXPECT_EQ(&sounds, &rummy::TableSounds::ScoringSounds());  // made once
  for (Reason reason : {Reason::GROUP_STARTED, Reason::GROUP_FINISHED, Reason::CARD_ADDED_TO_GROUP,
                        Reason::JOKER_SWAP, Reason::ROUND_END}) {
    SCOPED_TRACE(static_cast<int>(reason));
    RecordedAudio audio;
    label_template.Instantiate().ShowPoints(Earned(5, reason), {0, 0, 0});
    // Exactly one sound, and a stop if there is none, since the first element is read below.
    ASSERT_EQ(audio.backend.played.size(), 1u);
    const auto entry = std::find_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.reason == reason; });
    ASSERT_NE(entry, sounds.end());
    const engine::AudioClip& clip = *entry->clip;
    EXPECT_EQ(audio.backend.played[0], clip.id());
    // Short, audible, not clipped, and starting and ending in silence so that it never clicks.
    const auto& samples = clip.samples();
    // Length is samples divided by the rate: 22050 samples at 44100 per second last 0.5 s, which
    // is within the limits.
    const float seconds = static_cast<float>(samples.size()) / static_cast<float>(clip.sampleRate());
    EXPECT_GT(seconds, 0.1f);
    EXPECT_LT(seconds, 1.2f);
    int peak = 0;
    // Widened to int before taking the magnitude, because that of -32768 does not fit into 16
    // bits.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 32000);
    EXPECT_LT(std::abs(static_cast<int>(samples.front())), 200);
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200);
  }
}

// ---------------------------------------------------------------------------------------------
// When the labels set off

struct LabelFlight {
  engine::Vector3 from, to;
  // In seconds after the moment of booking, as are the starts that Book returns: 0.3 for a booking
  // made at 10.0 means 10.3.
  float earliest = 0;
};

// Where a label booked to set off at `start` is at `time`, if it is in the air.
std::optional<engine::Vector3> InTheAir(const LabelFlight& f, float start, float time) {
  // With a flight of one second, the seconds since the start are also the share of the path
  // already covered.
  const float progress = time - start;  // flights of one second
  // At exactly 1 the label has arrived and no longer counts, so another may touch that point from
  // then on.
  if (progress < 0 || progress >= 1) return std::nullopt;
  return engine::Vector3{f.from.x + (f.to.x - f.from.x) * progress, f.from.y + (f.to.y - f.from.y) * progress, 0};
}

TEST(PointsLabelSchedule, LabelsInTheAirNeverLieOnEachOtherAndWaitNoLongerThanThatNeeds) {
  const engine::Vector2 size{280, 44};
  const engine::Vector3 counter{1100, 150, 0};
  struct Case {
    const char* what;
    std::vector<LabelFlight> flights;
    std::vector<bool> waits;  // beyond its earliest start
  };
  // On the way from (300, 500) to (1100, 150), labels 0.3 s apart are 240 across and 105 in height
  // from each other; 105 exceeds the label's 44, so nobody waits. At 0.05 s the distances are 40
  // and 17.5, the labels would overlap, and the second has to wait.
  const std::vector<Case> cases = {
      {"one card's labels, one after the other from the same place",
       {{{300, 500, 0}, counter}, {{300, 500, 0}, counter, 0.3f}, {{300, 500, 0}, counter, 0.6f}},
       {false, false, false}},
      {"one card's labels close behind each other", {{{300, 500, 0}, counter}, {{300, 500, 0}, counter, 0.05f}},
       {false, true}},
      {"the other players' hand values, all at once from their panels",
       {{{200, 680, 0}, counter}, {{520, 680, 0}, counter}, {{840, 680, 0}, counter}},
       {false, true, true}},
      {"from both sides onto one point", {{{100, 300, 0}, {600, 300, 0}}, {{1100, 300, 0}, {600, 300, 0}}},
       {false, true}},
      {"paths that never meet", {{{100, 100, 0}, {100, 600, 0}}, {{900, 100, 0}, {900, 600, 0}, 0.2f}},
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rummy::PointsLabelSchedule schedule(1.0f);
    std::vector<float> starts;
    for (std::size_t i = 0; i < c.flights.size(); ++i) {
      const LabelFlight& f = c.flights[i];
      // All flights are booked at the same moment and in the listed order, so a label can be held
      // up by those before it but not by those after it.
      starts.push_back(schedule.Book(10.0, f.from, f.to, size, f.earliest));
      EXPECT_GE(starts.back(), f.earliest) << i;
      // The small margin keeps a rounding error in the returned start from counting as a wait.
      EXPECT_EQ(starts.back() > f.earliest + 1e-4f, c.waits[i]) << i;
    }
    // Samples five seconds at 240 steps a second, finer than usual frames, so that a short overlap
    // does not slip through between two samples.
    for (int frame = 0; frame < 5 * 240; ++frame) {
      const float time = static_cast<float>(frame) / 240;
      for (std::size_t i = 0; i < c.flights.size(); ++i)
        for (std::size_t j = i + 1; j < c.flights.size(); ++j) {
          const auto p = InTheAir(c.flights[i], starts[i], time), q = InTheAir(c.flights[j], starts[j], time);
          if (p && q) {
            // Two labels overlap only if they are closer than their size in both directions. One
            // pixel is allowed for rounding: at a height of 44, centres 43.5 apart still pass, 42
            // apart do not, if they are also close in width.
            EXPECT_FALSE(std::abs(p->x - q->x) < size.x - 1 && std::abs(p->y - q->y) < size.y - 1)
                << i << " and " << j << " at " << time << " s";
          }
        }
    }
  }
}

TEST(PointsLabelSchedule, ALabelThatHasArrivedHoldsNoneUp) {
  rummy::PointsLabelSchedule schedule(1.0f);
  const engine::Vector3 from{300, 500, 0}, to{1100, 150, 0};
  ASSERT_FLOAT_EQ(schedule.Book(10.0, from, to, {280, 44}, 0), 0);
  // Booked 0.05 s after the first on the same path, so it would lie on the first label and must
  // wait.
  EXPECT_GT(schedule.Book(10.05, from, to, {280, 44}, 0), 0);  // the first has only just set off
  // At 13.0 the earlier flights are over, so the same path is free again at once.
  EXPECT_FLOAT_EQ(schedule.Book(13.0, from, to, {280, 44}, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Rolling digits and counters

// Where element k of a digit's column lies, in rows of the digit's cell: 0 is the visible
// place, 1 the row above it, -1 the row below it.
float Row(const DigitAnimator& digit, int k) {
  const engine::Rect cell = Layout(digit).worldRect();
  const engine::Rect element = Layout(*digit._elements[static_cast<std::size_t>(k)]).worldRect();
  // Dividing by the cell's height makes the result independent of the canvas scale: an element 60
  // above a cell 60 high is in row 1, and so it is at half that size.
  return (element.y - cell.y) / cell.height;
}

// The digit that the cell's mask lets through: the element whose centre lies in the cell.
std::string VisibleDigit(const DigitAnimator& digit) {
  const engine::Rect cell = Layout(digit).worldRect();
  std::string visible;
  for (const engine::Text* element : digit._elements) {
    const float centre = Layout(*element).worldRect().center().y;
    // The lower edge belongs to the cell and the upper one does not, so a centre exactly on the
    // border between two rows is not counted twice.
    if (centre >= cell.y && centre < cell.yMax()) visible += element->text;
  }
  return visible;
}

std::string ShownNumber(const AnimatedCounterController& counter) {
  std::string shown;
  // Runs backwards, because the list begins with the ones, which are the rightmost digit.
  for (auto it = counter._digitAnimators.rbegin(); it != counter._digitAnimators.rend(); ++it)
    shown += VisibleDigit(**it);
  return shown;
}

// The digits that come into view one after the other while frames run.
struct RollRecorder {
  std::vector<std::string> seen;
  void Record(const DigitAnimator& digit) {
    const std::string now = VisibleDigit(digit);
    // Drops repeats of the digit in view but keeps one that returns later, so the list shows the
    // direction of a roll. It has to be called after each single frame, or digits passing in
    // between would be missed.
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
};

struct CounterTest : ::testing::Test {
  testing_support::TestWorld t;
  engine::SceneObject& canvas = engine::ui::CreateCanvas("Canvas");

  AnimatedCounterController& MakeCounter(int digits) {
    auto& counter = AnimatedCounterController::Build(canvas, "Score", digits, 40, 60, 44, engine::Color::White(),
                                                     {0.1f, 0.1f, 0.1f, 1});
    Layout(counter).Place({0.8f, 0.9f}, {0, 0}, {40.0f * static_cast<float>(digits), 60});
    // Before this frame the columns are not there, so callers may use the digits only after it.
    t.Frames(1);  // start steps: the columns are built
    return counter;
  }
  // Long enough for a check and a whole roll.
  void Settle() { t.Frames(100); }
};

// Screen sizes in pixels: the canvas scales its reference pixels to each of them.
struct WindowSize {
  int width, height;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter;
// otherwise a failure would show raw bytes.
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

struct CounterAtWindowSize : CounterTest, ::testing::WithParamInterface<WindowSize> {};

TEST_P(CounterAtWindowSize, From98To103EveryDigitRollsForwardToItsNewDigit) {
  // Set before the counter is built, so that its cells are laid out at the scale of this window.
  t.world.SetScreenSize(GetParam().width, GetParam().height);
  AnimatedCounterController& counter = MakeCounter(3);
  ASSERT_EQ(counter._digitAnimators.size(), 3u);
  const DigitAnimator& ones = *counter._digitAnimators[0];
  const DigitAnimator& tens = *counter._digitAnimators[1];
  const DigitAnimator& hundreds = *counter._digitAnimators[2];
  EXPECT_GT(Layout(ones).worldRect().x, Layout(tens).worldRect().x);  // element 0 is the rightmost

  // The column: ten texts stacked upwards, the copies before the original among the cell's children.
  std::vector<std::string> names;
  for (const auto& child : ones.object().children()) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"digit-9", "digit-8", "digit-7", "digit-6", "digit-5", "digit-4",
                                             "digit-3", "digit-2", "digit-1", "Digit-0"}));
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(Row(ones, k), k, 1e-3) << k;
  EXPECT_EQ(ShownNumber(counter), "000");

  counter.targetValue = 98;
  Settle();
  ASSERT_EQ(ShownNumber(counter), "098");

  counter.targetValue = 103;
  RollRecorder onesRoll, tensRoll, hundredsRoll;
  // Frame by frame, unlike Settle, so that the recorders see the digits passing through.
  for (int frame = 0; frame < 100; ++frame) {
    t.Frames(1);
    onesRoll.Record(ones);
    tensRoll.Record(tens);
    hundredsRoll.Record(hundreds);
  }
  // Forward from 8 to 3 takes (3 - 8 + 10) % 10 = 5 steps over 9 and 0. Rolling back would show 7,
  // 6, 5 and 4 instead.
  EXPECT_EQ(onesRoll.seen, (std::vector<std::string>{"8", "9", "0", "1", "2", "3"}));
  EXPECT_EQ(tensRoll.seen, (std::vector<std::string>{"9", "0"}));
  EXPECT_EQ(hundredsRoll.seen, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(ShownNumber(counter), "103");
  // The ones column scrolled down by five rows: the element showing 3 sits in the cell, those
  // below it left the cell downwards, those above it did not move.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(Row(ones, k), k <= 5 ? k - 5 : k, 1e-3) << k;
  // The element named digit-5 shows 3: the texts count up from the digit that was in the cell when
  // the roll began, here 8, 9, 0, 1, 2, 3.
  EXPECT_EQ(ones._elements[5]->text, "3");
  // The tens moved by one step, from 9 to 0, so their lowest element is one row below the cell.
  EXPECT_NEAR(Row(tens, 0), -1, 1e-3);
  EXPECT_EQ(tens._currentValue, 0);
  EXPECT_EQ(hundreds._currentValue, 1);
  EXPECT_EQ(counter._currentValue, 103);
}

INSTANTIATE_TEST_SUITE_P(Windows, CounterAtWindowSize,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080}, WindowSize{800, 800},
                                           WindowSize{2560, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(CounterTest, AValueWithMoreDigitsThanCellsShowsItsLowestDigits) {
  AnimatedCounterController& counter = MakeCounter(2);
  counter.targetValue = 1234;
  Settle();
  // From 1234 the ones cell gets 4 and the tens cell 3; the leading 12 has no cell and is dropped.
  EXPECT_EQ(counter._digitAnimators[0]->targetValue, 4);
  EXPECT_EQ(counter._digitAnimators[1]->targetValue, 3);
  EXPECT_EQ(ShownNumber(counter), "34");
}

TEST_F(CounterTest, TwoChangesWithinOneCheckIntervalAreShownAsOne) {
  AnimatedCounterController& counter = MakeCounter(1);
  DigitAnimator& digit = *counter._digitAnimators[0];
  // Catch the frame of a check: right after it, the next check is 0.33 s away.
  counter.targetValue = 1;
  // Waits until the counter hands the 1 to its digit. The limit of 30 frames keeps a broken check
  // from looping forever, and the assertion below then reports it.
  int frames = 0;
  while (digit.targetValue != 1 && frames++ < 30) t.Frames(1);
  ASSERT_EQ(digit.targetValue, 1);

  // The 5 stands for one frame and is replaced before the next check comes round.
  counter.targetValue = 5;
  t.Frames(1);
  counter.targetValue = 7;
  std::vector<int32_t> targets;
  for (int frame = 0; frame < 200; ++frame) {
    t.Frames(1);
    if (targets.empty() || targets.back() != digit.targetValue) targets.push_back(digit.targetValue);
  }
  // A 5 between the two would mean that the digit was given a value the counter held only between
  // its checks.
  EXPECT_EQ(targets, (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(ShownNumber(counter), "7");
  EXPECT_EQ(counter._currentValue, 7);
}

TEST_F(CounterTest, ADigitGivenANewTargetWhileRollingFinishesAndRollsOn) {
  DigitAnimator& digit = *MakeCounter(1)._digitAnimators[0];
  // Set on the digit itself, so the roll starts without waiting for a check of the counter.
  digit.targetValue = 3;
  t.Frames(20);
  // Makes sure that the roll is still under way; with the digit already at rest the new target
  // would prove nothing.
  ASSERT_TRUE(digit.animating);
  digit.targetValue = 1;  // reached forward, over 9
  RollRecorder roll;
  std::vector<int32_t> settled{0};
  for (int frame = 0; frame < 200; ++frame) {
    t.Frames(1);
    roll.Record(digit);
    if (settled.back() != digit._currentValue) settled.push_back(digit._currentValue);
  }
  // The digit comes to rest at 3 before it goes on to 1, so a new target does not cut a running
  // roll short.
  EXPECT_EQ(settled, (std::vector<int32_t>{0, 3, 1}));
  // The recording starts when 2 is already in view. From 3 the digit then takes (1 - 3 + 10) % 10
  // = 8 steps forward to reach 1.
  EXPECT_EQ(roll.seen, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "0", "1"}));
  EXPECT_FALSE(digit.animating);
}

TEST_F(CounterTest, ACounterRemovedWhileRollingEndsItsRollsQuietly) {
  AnimatedCounterController& counter = MakeCounter(2);
  counter.targetValue = 57;
  t.Frames(30);
  // Confirms that the counter is removed in the middle of a roll and not after it.
  ASSERT_TRUE(counter._digitAnimators[0]->animating);
  counter.object().Destroy();
  t.Frames(100);
  EXPECT_TRUE(t.log.Lines().empty());
}

TEST_F(CounterTest, ADigitsTargetIsTakenAsASingleDigitMagnitude) {
  DigitAnimator& digit = *MakeCounter(1)._digitAnimators[0];
  struct Case {
    int32_t target, shown;
  };
  // The sign is dropped first and the rest is capped at 9: -4 becomes 4, 15 becomes 9 and not 5,
  // -23 becomes 9. The same digit serves all cases, so -23 finds it already at 9 and the last case
  // has to roll from 9 over 0 to 2.
  for (const Case& c : {Case{-4, 4}, Case{15, 9}, Case{-23, 9}, Case{2, 2}}) {
    SCOPED_TRACE(c.target);
    digit.targetValue = c.target;
    Settle();
    // The digit corrects the target field itself, so whoever reads it back finds the value shown
    // and not the one written.
    EXPECT_EQ(digit.targetValue, c.shown);
    EXPECT_EQ(digit._currentValue, c.shown);
    EXPECT_EQ(VisibleDigit(digit), std::to_string(c.shown));
  }
}

}  // namespace
