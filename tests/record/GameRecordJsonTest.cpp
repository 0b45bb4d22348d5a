// The text form of a game record: what is written reads back the same, and a broken record is
// refused with the line and the reason.
#include "record/GameRecordJson.h"

#include <gtest/gtest.h>

namespace rummy::record {
namespace {

// Builds a record for the text form only, not a game that could be played: its deals hold three
// cards. It has both kinds of turn, two deals, a round end and a game end, and ExpectSame relies
// on this shape.
GameRecord SmallRecord() {
  GameRecord record;
  record.players = 2;
  // This is the largest unsigned 64-bit value, 2^64 - 1. A reader that went through a signed
  // integer or a double would change it.
  record.seed = 18446744073709551615ull;
  record.game = 3;
  // The second generator word has its top bit set, so it would not survive a signed or
  // floating-point number either.
  record.deals.push_back({1, {{300, 301, 302}, {302, 300, 301}}, {1, 0xfedcba9876543210ull, 3, 4}});
  Turn person;
  // Each kind of step a person makes here has its own text form. The undo carries an empty move,
  // which is not written, and 0.15f has no exact binary value, so it shows that the writer gives
  // the short decimal.
  person.steps = {{false, core::Move::TakeStock(0.15f)}, {true, {}}, {false, core::Move::TakeDiscard()},
                  {false, core::Move::BonusJoker()}, {false, core::Move::SwapJoker(301, 500, 2)},
                  {false, core::Move::Discard(302)}};
  person.shuffles = {{301, 300}};
  record.turns.push_back(person);
  // The person's turn leaves turn, seat, player and stockOnly at their defaults; setting them here
  // shows whether they are carried over.
  Turn computer;
  computer.turn = 1;
  computer.seat = 1;
  computer.player = Player::Strong;
  computer.stockOnly = true;
  computer.steps = {{false, core::Move::TakeStock()}, {false, core::Move::DiscardAndClear(305)}};
  record.turns.push_back(computer);
  record.roundEnds.push_back({1, {32, 114}});
  record.deals.push_back({2, {{301, 300, 302}}, {5, 6, 7, 8}});
  record.end = GameEnd{{32, 114}, 1};
  return record;
}

// The written texts are compared first, but a member the writer left out would be missing from
// both, so the fields are also compared directly. The fixed indices need a record shaped like
// SmallRecord, with two deals and two turns.
void ExpectSame(const GameRecord& a, const GameRecord& b) {
  EXPECT_EQ(WriteRecord(a), WriteRecord(b));
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.game, b.game);
  ASSERT_EQ(a.deals.size(), b.deals.size());
  EXPECT_EQ(a.deals[0].rnd, b.deals[0].rnd);
  EXPECT_EQ(a.deals[1].shuffles, b.deals[1].shuffles);
  ASSERT_EQ(a.turns.size(), b.turns.size());
  EXPECT_EQ(a.turns[0].steps[0].move, b.turns[0].steps[0].move);
  EXPECT_TRUE(b.turns[0].steps[1].undo);
  EXPECT_EQ(a.turns[0].shuffles, b.turns[0].shuffles);
  EXPECT_EQ(b.turns[1].player, Player::Strong);
  EXPECT_TRUE(b.turns[1].stockOnly);
  ASSERT_TRUE(b.end);
  EXPECT_EQ(b.end->totals, a.end->totals);
}

TEST(GameRecordJson, WhatIsWrittenReadsBackTheSame) {
  const GameRecord record = SmallRecord();
  const std::string text = WriteRecord(record);
  // The header is the text up to the first line break, and the seed must stand there as a bare
  // integer with all its digits.
  EXPECT_EQ(text.substr(0, text.find('\n')), R"({"rummy_record":1,"players":2,"seed":18446744073709551615,"game":3})");
  EXPECT_NE(text.find(R"("steps":["stock 0.15","undo","discard-pile","bonus-joker","swap 301 500 2","discard 302"])"),
            std::string::npos)
      << text;
  const ReadResult read = ReadRecord(text);
  ASSERT_TRUE(read.record) << read.error;
  ExpectSame(record, *read.record);
}

// Members a later version adds are passed over; blank lines too.
TEST(GameRecordJson, UnknownMembersAndBlankLinesArePassedOver) {
  std::string text = WriteRecord(SmallRecord());
  // The header holds no nested object, so the first closing brace is its own and the new member
  // lands at its end, after "game".
  text.insert(text.find('}'), R"(,"device":"phone")");
  // The line of two spaces shows that blank covers whitespace, not just a line of length zero.
  text += "\n  \n";
  const ReadResult read = ReadRecord(text);
  ASSERT_TRUE(read.record) << read.error;
  ExpectSame(SmallRecord(), *read.record);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The error is the beginning of the expected message, not all of it.
struct BrokenCase {
  const char* name;
  const char* text;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output instead of
// dumping the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenRecord : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecord, IsRefusedWithItsLineAndReason) {
  const ReadResult read = ReadRecord(GetParam().text);
  EXPECT_FALSE(read.record);
  EXPECT_TRUE(read.error.starts_with(GetParam().error)) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    GameRecordJson, BrokenRecord,
    ::testing::Values(
        BrokenCase{"Empty", "", "line 0: the record is empty"},
        BrokenCase{"NoHeader", R"({"deal":1})", "line 1: the first line is no record header"},
        BrokenCase{"NewerVersion", R"({"rummy_record":2,"players":4})",
                   "line 1: record version 2 is not one this program reads"},
        BrokenCase{"PlayersOutOfRange", R"({"rummy_record":1,"players":5})", "line 1: \"players\" is not 2 to 4"},
        BrokenCase{"NotJson", "{\"rummy_record\":1,\"players\":4}\n{deal", "line 2: [json.exception.parse_error"},
        BrokenCase{"UnknownStep",
                   "{\"rummy_record\":1,\"players\":4}\n{\"round\":1,\"turn\":0,\"seat\":0,\"player\":\"person\","
                   "\"steps\":[\"fly 3\"]}",
                   "line 2: unknown step \"fly 3\""},
        BrokenCase{"UnknownPlayer",
                   "{\"rummy_record\":1,\"players\":4}\n{\"round\":1,\"turn\":0,\"seat\":0,\"player\":\"robot\","
                   "\"steps\":[]}",
                   "line 2: unknown player \"robot\""},
        BrokenCase{"ShortGenerator", "{\"rummy_record\":1,\"players\":4}\n{\"deal\":1,\"rnd\":[\"01\"]}",
                   "line 2: \"rnd\" does not hold 4 words"},
        BrokenCase{"BadGeneratorWord",
                   "{\"rummy_record\":1,\"players\":4}\n{\"deal\":1,\"rnd\":[\"000000000000000x\",\"0\",\"0\",\"0\"]}",
                   "line 2: a generator word is not 16 hexadecimal digits: '000000000000000x'"},
        BrokenCase{"TurnWithoutSeat",
                   "{\"rummy_record\":1,\"players\":4}\n{\"round\":1,\"turn\":0,\"player\":\"person\",\"steps\":[]}",
                   "line 2: no member \"seat\""},
        BrokenCase{"SecondHeader", "{\"rummy_record\":1,\"players\":4}\n{\"rummy_record\":1,\"players\":4}",
                   "line 2: a second record header"},
        BrokenCase{"LineOfNoKind", "{\"rummy_record\":1,\"players\":4}\n{\"hello\":1}", "line 2: a line of no known kind"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rummy::record
