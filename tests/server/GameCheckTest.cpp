// What the server makes of a game's record: a finished game that replays, and every way the
// device could have bent it refused with where and why.
#include "server/GameCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "record/GameRecordJson.h"
#include "tests/server/FinishedGames.h"

namespace rummy::rank {
namespace {

using record::GameRecord;

// The games are dealt by this number and the check must report it back; one forgery names DEAL + 1
// instead.
constexpr uint64_t DEAL = 0x5eed;

// The expected points come from the simulator's own report of the game, so the replay has to
// arrive at the same total for seat 0. A game dealt without a deal passes too, and its deal stays
// empty.
TEST(GameCheck, AFinishedGameOfItsDealReplaysToSeatZerosTotal) {
  const rank_test::FinishedGame game = rank_test::PlayFinishedGame(80000, DEAL);
  const CheckedGame checked = CheckGame(game.text);
  ASSERT_TRUE(checked.ok) << checked.reason;
  EXPECT_EQ(checked.points, game.points);
  EXPECT_EQ(checked.deal, DEAL);
  const CheckedGame alone = CheckGame(rank_test::PlayFinishedGame(80001, std::nullopt).text);
  ASSERT_TRUE(alone.ok) << alone.reason;
  EXPECT_FALSE(alone.deal) << "dealt on the device";
}

struct Forgery {
  const char* name;
  std::function<void(GameRecord&)> change;
  const char* reason;  // a part of the refusal
};

TEST(GameCheck, ARecordBentOnTheDeviceIsRefusedWithItsReason) {
  const rank_test::FinishedGame game = rank_test::PlayFinishedGame(80002, DEAL);
  // Returns a reference into the given record so that the caller can alter the move in place. Only
  // the first step of each turn is looked at, and a game without a stock draw throws instead of
  // leaving the record unforged.
  const auto firstStockDraw = [](GameRecord& r) -> core::Move& {
    for (record::Turn& turn : r.turns)
      if (turn.steps.front().move.kind == core::Move::Kind::TakeStock) return turn.steps.front().move;
    throw std::runtime_error("no stock draw");
  };
  // The fixed indexes into turns, rounds and shuffles depend on the game that seed 80002 produces,
  // so they need another look if the seed changes. 1 - winner names the other seat because there
  // are just two.
  const Forgery forgeries[] = {
      {"a computer's discard changed", [](GameRecord& r) { r.turns[3].steps.back().move.cardId += 1; },
       "the computer plays"},
      {"seat 0's total raised by one", [](GameRecord& r) { r.end->totals[0] += 1; }, "the game's totals are"},
      {"a round's points raised by one", [](GameRecord& r) { r.roundEnds[0].points[0] += 1; }, "round 1 scores"},
      {"another winner", [](GameRecord& r) { r.end->winner = 1 - r.end->winner; }, "the game's winner is"},
      {"another deal named", [](GameRecord& r) { r.deal = DEAL + 1; }, "is not the one of its deal"},
      {"a shuffle of the deal's game swapped",
       [](GameRecord& r) { std::swap(r.deals[0].shuffles[1][0], r.deals[0].shuffles[1][1]); },
       "a shuffle of the deal of round 1 is not the one of its deal"},
      {"the game not finished", [](GameRecord& r) { r.end.reset(); }, "the game is not finished"},
      {"a stock draw helped beyond the game's help", [&](GameRecord& r) { firstStockDraw(r).helpProbability = 0.5f; },
       "the game helps at most"},
      {"a turn kept from the discard pile at will", [](GameRecord& r) { r.turns[2].stockOnly = true; },
       "restricted to the stock draw"},
  };
  for (const Forgery& forgery : forgeries) {
    // A fresh copy for each case, so that only one forgery is in the record at a time.
    GameRecord forged = game.record;
    forgery.change(forged);
    const CheckedGame checked = CheckGame(record::WriteRecord(forged));
    EXPECT_FALSE(checked.ok) << forgery.name;
    // Matching the reason shows that the intended check caught the forgery and not some other one.
    EXPECT_NE(checked.reason.find(forgery.reason), std::string::npos) << forgery.name << ": " << checked.reason;
  }
  // Text that cannot be parsed is also answered with a reason, not with an exception.
  EXPECT_NE(CheckGame("{\"rummy_record\": 1}\nnot json").reason.find("the record cannot be read: line"),
            std::string::npos);
}

}  // namespace
}  // namespace rummy::rank
