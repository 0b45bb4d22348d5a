/*
 * Compares two ways of copying a game and checks its saved form. Clone and CloneInto draw a number
 * from the source's generator to seed the copy, so source and copy then go separate ways, while
 * IOUtils::Clone and the saved form continue the same random numbers. The tests compare states
 * through their saved bytes, and these include the generator, so it has to be brought level
 * wherever a copy has advanced it. Bytes that are damaged or that describe an impossible state
 * must fail with SerializationError.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "CardNotation.h"
#include "StateChecks.h"
#include "core/IOUtils.h"
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Group;
using testing::Notation;
using zolb::core::IOUtils;
using zolb::core::SerializationError;

// A state in the middle of a round, with something in every field.
GameState MidRound() {
  // The steps build on each other: the draw sets the flag for a taken card, then the hand is
  // replaced, and R5 leaves it to begin a group. The hand ends as R6 R7 G9 J beside one group that
  // holds R5.
  GameState state = GameState::NewGameState(4);
  state.TakeFromStock();
  state.players[0].cards = Cards("R5 R6 R7 G9 J");
  state.MoveCardToNewGroup(state.players[0].cards[0].id);
  state.players[1].name = "Anna";
  state.players[2].roundPoints = {12, 40};
  state.dispensedCards = Cards("B1 B2 B3 B4 B5 B6 B7 B8 B9 B10 B11 B12");
  state.firstPointsCollected = true;
  state.minFirstPointsNeeded = 3;
  return state;
}

TEST(LightCopy, CopiesEveryFieldAndAdvancesTheSourceGenerator) {
  GameState state = MidRound();
  // A copy of the generator predicts the two numbers that the calls of Clone will draw, without
  // advancing the source.
  zolb::core::Random expectedSource = state.rnd;
  const int32_t firstSeed = expectedSource.Next();
  const int32_t secondSeed = expectedSource.Next();

  GameState first = state.Clone();
  GameState second = state.Clone();
  EXPECT_EQ(state.rnd, expectedSource);  // advanced by exactly two numbers
  // The drawn number is the whole seed of the copy, so two clones of one state play on with
  // different random numbers.
  EXPECT_EQ(first.rnd, zolb::core::Random(static_cast<uint64_t>(firstSeed)));
  EXPECT_EQ(second.rnd, zolb::core::Random(static_cast<uint64_t>(secondSeed)));

  // Apart from the generator the copy's saved form is the source's.
  first.rnd = state.rnd;
  // The generators were made equal just before. Without that the bytes would differ even though
  // all other fields agree.
  EXPECT_EQ(testing::SavedBytes(first), testing::SavedBytes(state));
  EXPECT_EQ(first.dispensedCards.size(), 12u);
  EXPECT_EQ(first.players[1].name, "Anna");
  EXPECT_EQ(first.NextId(), state.NextId());
}

TEST(LightCopy, ChangesToTheCopyLeaveTheSourceAlone) {
  GameState state = MidRound();
  const auto before = testing::SavedBytes(state);
  // Clone advances this generator, and the saved bytes contain it. It is put back before the
  // comparison, so a difference can come only from changes to the copy reaching the source.
  const zolb::core::Random sourceRnd = state.rnd;
  GameState copy = state.Clone();
  // The changes touch the hand, the groups, the stock and two score lists, since a list shared
  // with the source would show up in its bytes.
  copy.MoveCardToNewGroup(copy.players[0].cards[0].id);
  copy.MoveCardToGroup(copy.groups[0].id, copy.players[0].cards[0].id, CardGroup::AddType::Append);
  copy.TakeFromStock();
  copy.earnedPoints.clear();
  copy.players[2].roundPoints.push_back(1);
  state.rnd = sourceRnd;
  EXPECT_EQ(testing::SavedBytes(state), before);
}

// A copy made into a used state of another game (more players and groups, longer lists, a
// player's turn count set) is the copy Clone makes, with nothing of the old state left.
TEST(LightCopy, MadeIntoAUsedStateIsTheSameCopy) {
  GameState source = MidRound();
  // The twin has the same generator as the source. Clone on one and CloneInto on the other
  // therefore draw the same seed, and the results can be compared whole.
  GameState twin = source;
  GameState used = GameState::NewGameState(4);
  // A count that differs from zero would show if CloneInto left the old value in place.
  used.players[3].playedCardsInCurrentTurn = 2;
  used.players[1].name = "A name longer than the short string's storage";
  used.groups = {Group("R1 R2 R3"), Group("G4 B4 Y4"), Group("J B7 B8")};
  used.earnedPoints = source.earnedPoints;
  // The target's list is twice as long as the source's, so the surplus entries must be cut off and
  // not just overwritten.
  used.earnedPoints.insert(used.earnedPoints.end(), source.earnedPoints.begin(), source.earnedPoints.end());
  source.players.pop_back();  // three players into a state of four

  twin.players.pop_back();
  const GameState expected = twin.Clone();
  source.CloneInto(used);
  EXPECT_EQ(testing::SavedBytes(used), testing::SavedBytes(expected));
  EXPECT_EQ(used.rnd, expected.rnd);
  EXPECT_EQ(source.rnd, twin.rnd);  // the source advanced as Clone advances it
  for (std::size_t i = 0; i < used.players.size(); ++i) {
    EXPECT_EQ(used.players[i].playedCardsInCurrentTurn, 0) << i;
  }
}

TEST(FullCopy, SharesNothingAndContinuesTheSameRandomNumbers) {
  GameState state = MidRound();
  const auto before = testing::SavedBytes(state);
  GameState copy = IOUtils::Clone(state);
  // The bytes include the generator, so equal bytes also show that this copy, unlike Clone, hands
  // over its exact position.
  EXPECT_EQ(testing::SavedBytes(copy), before);  // the source's generator did not advance
  copy.players[0].cards[0].value = 11;
  copy.groups[0].cards[0].color = Card::Color::Yellow;
  EXPECT_EQ(testing::SavedBytes(state), before);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.rnd.Next(), state.rnd.Next());
}

TEST(SavedForm, StreamRoundTripRestoresEveryField) {
  GameState state = MidRound();
  std::stringstream stream;
  stream << "prefix";
  state.Serialize(stream);
  // The prefix is six bytes long. Reading starts at the current position, so a saved game can
  // follow other data in a stream.
  stream.seekg(6);
  GameState restored = GameState::Deserialize(stream);

  EXPECT_EQ(restored._sequence, state._sequence);
  EXPECT_EQ(restored.playerOnTurn, state.playerOnTurn);
  EXPECT_EQ(restored.roundBeginner, state.roundBeginner);
  EXPECT_EQ(Notation(restored.cardStock), Notation(state.cardStock));
  ASSERT_EQ(restored.cardStock.size(), state.cardStock.size());
  // The notation shows color and value but not the id, so the ids are compared one by one.
  for (std::size_t i = 0; i < state.cardStock.size(); ++i) EXPECT_EQ(restored.cardStock[i].id, state.cardStock[i].id);
  EXPECT_EQ(restored.players[2].roundPoints, (std::vector<int32_t>{12, 40}));
  EXPECT_EQ(restored.players[1].name, "Anna");
  // A name that was never set must come back as missing and not as an empty text.
  EXPECT_EQ(restored.players[0].name, std::nullopt);
  EXPECT_EQ(restored.earnedPoints, state.earnedPoints);
  EXPECT_EQ(restored.groups[0].id, state.groups[0].id);
  EXPECT_EQ(restored.minFirstPointsNeeded, 3);
  EXPECT_TRUE(restored.firstPointsCollected);
  EXPECT_TRUE(restored.currentPlayerHasCardTaken);
  // Both generators advance by five numbers, so they stay level and the saved bytes can still be
  // compared afterwards.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(restored.rnd.NextDouble(), state.rnd.NextDouble());
  EXPECT_EQ(testing::SavedBytes(restored), testing::SavedBytes(state));
}

TEST(SavedForm, BytesItDidNotWriteFail) {
  const auto good = testing::SavedBytes(MidRound());
  auto read = [](const std::vector<uint8_t>& bytes) {
    std::stringstream stream(std::string(bytes.begin(), bytes.end()));
    return GameState::Deserialize(stream);
  };
  // An empty stream has to fail like any other damaged input and must not give a default state.
  EXPECT_THROW(read({}), SerializationError);
  EXPECT_THROW(read(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)), SerializationError);
  // The fixed seed makes the noise the same in every run, and its length equals that of the good
  // form, so the failure does not come from missing bytes.
  zolb::core::Random noise(8);
  std::vector<uint8_t> random(good.size());
  for (auto& b : random) b = static_cast<uint8_t>(noise.Next(256));
  EXPECT_THROW(read(random), SerializationError);
  auto flipped = good;
  // Changes a single bit a third of the way in, with the length left as it was.
  flipped[flipped.size() / 3] ^= 0x10;
  EXPECT_THROW(read(flipped), SerializationError);
  // A saved form of another type.
  EXPECT_THROW(read(IOUtils::Serialize(Cards("R1")[0])), SerializationError);
}

// Values that the checksum cannot vouch for (the payload parser is fed directly) must not make
// a state whose operations would index outside its lists.
TEST(SavedForm, RestoredStateIsUsable) {
  GameState state = MidRound();
  // Writes the state without the frame that the checksum belongs to, so the parser's own checks
  // have to catch the bad value.
  auto payloadOf = [](const GameState& s) {
    zolb::core::BinaryWriter writer;
    writer.Write(s);
    return writer.Bytes();
  };
  // With four players the valid indexes are 0 to 3, so 4 is the first one past the end.
  state.playerOnTurn = 4;
  EXPECT_THROW(zolb::core::BinaryFormatter::ReadPayload<GameState>(payloadOf(state)), SerializationError);
  // Each bad value is put right before the next one is set, so a single fault is left to cause the
  // exception.
  state.playerOnTurn = 0;
  // Card values run from 0 for the joker to 12, so 13 is the first one too high.
  state.players[0].cards[0].value = 13;
  EXPECT_THROW(zolb::core::BinaryFormatter::ReadPayload<GameState>(payloadOf(state)), SerializationError);
  state.players[0].cards[0].value = 1;
  // With no players even index 0 names nobody, so a player on turn cannot exist.
  state.players.clear();
  EXPECT_THROW(zolb::core::BinaryFormatter::ReadPayload<GameState>(payloadOf(state)), SerializationError);
}

}  // namespace
}  // namespace rummy::core
