// The whole state of one game: players, groups on the table, the three piles, the turn, the
// flags of the current turn, the game's random generator, the id sequence and the queue of
// scoring events; with every rule operation of setting up, playing and scoring a game.
//
// The operations trust their callers on turn order and rule legality: callers test first with
// CardGroup::CanAddCard, CanReplaceJoker, CanCompleteRound, currentPlayerHasCardTaken and the
// group limit. Failures are exceptions and leave the state as it was. Single-threaded.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/CollectionsExtension.h"
#include "core/Random.h"
#include "rules/Card.h"
#include "rules/CardGroup.h"
#include "rules/CardShuffles.h"
#include "rules/EarnedPoints.h"
#include "rules/Player.h"

namespace zolb::core {
template <class T>
struct BinaryContract;
}

namespace rummy::core {

class GameState {
 public:
  static constexpr int32_t MAX_ALLOWED_GROUPS = 9;
  static constexpr int32_t MAX_GAME_ROUNDS = 5;
  static constexpr int32_t HAND_SIZE = 12;

  int32_t _sequence = 300;
  std::vector<Player> players;
  int32_t playerOnTurn = 0;
  int32_t roundBeginner = 0;
  std::vector<CardGroup> groups;
  std::vector<Card> cardStock;       // top card last
  std::vector<Card> discardedCards;  // top card last
  std::vector<Card> dispensedCards;  // most recently cleared group first
  bool currentPlayerHasCardTaken = false;
  bool firstPointsCollected = false;
  int32_t minFirstPointsNeeded = 0;
  zolb::core::Random rnd;
  std::vector<EarnedPoints> earnedPoints;  // oldest first

  // An empty state with a clock-seeded generator.
  GameState() = default;

  // ---- setup and dealing ----

  // Hands out the next card or group id.
  int32_t NextId() { return _sequence++; }
  static GameState NewGameState(int32_t playerCount);
  // A fixed demonstration game: nine blue runs 1-2-3 on the table, five finished rounds.
  static GameState NewTestGameState();
  // Makes the 200 cards (values 1 to 12 in four colours, four of each, and 8 jokers), shuffled.
  void GenerateStock();
  // Gathers every card into the stock, shuffles and deals 12 cards to each player and one
  // card onto the discard pile.
  void InitNewGameRound();
  std::optional<Card> RemoveLastCardFromStock() { return RemoveLast(cardStock); }

  // Cards are shuffled through ShuffleCards, so that a recorded game is played again with
  // the orders its shuffles gave.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if constexpr (std::is_same_v<T, Card>) {
      ShuffleCards(list);
    } else {
      zolb::core::Random shuffleRandom;
      zolb::core::CollectionsExtension::Shuffle(list, shuffleRandom);
    }
  }
  template <class T>
  static std::optional<T> RemoveLast(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    T last = std::move(list.back());
    list.pop_back();
    return last;
  }
  static void OrderCardsAskending(std::vector<Card>& cards);
  static void GroupCardsByColor(std::vector<Card>& cards);

  // ---- turn operations ----

  Player& CurrentPlayer() { return players[static_cast<std::size_t>(playerOnTurn)]; }
  const Player& CurrentPlayer() const { return players[static_cast<std::size_t>(playerOnTurn)]; }
  CardGroup* GetGroupById(int32_t id);
  const CardGroup* GetGroupById(int32_t id) const;

  // Draws the top card of the stock into the hand of the player on turn, refilling the stock
  // from the dispensed and discard piles when it is empty.
  Card TakeFromStock();
  // A stock draw that, with probability `helpProbability`, turns the drawn card into one that
  // extends a group on the table. Returns the card as it is in the hand afterwards.
  Card TakeCardFromStock(float helpProbability);
  void TakeFromDiscardStock();
  CardGroup& MoveCardToNewGroup(int32_t cardId);
  void MoveCardToGroup(int32_t groupId, int32_t cardId, CardGroup::AddType addType);
  void ReplaceJoker(int32_t cardId, int32_t cardGroupId, int32_t jokerIndex);
  bool CanCompleteRound() const;
  bool AreAllGroupsComplete() const;
  int32_t ComputeGroupPoints() const;
  // Discards `card` and passes the turn.
  void CompleteRound(const Card& card);
  void DiscardCard(const Card& card);
  void RemoveCard(int32_t cardId);
  Card RemoveCardFromCurrentPlayer(int32_t cardId);
  void ClearCompleteGroups();
  void GiveJokerToLocalPlayer();
  // Fails with "doubled card: ..." when a card id occurs twice among the hands and piles.
  void CheckCardConsistence() const;
  static void CheckForDuplicate(std::unordered_set<int32_t>& ids, std::span<const Card> cards);

  // ---- scoring, round end and game end ----

  static int32_t ComputeCardScorePoints(std::span<const Card> cards);
  // The player who has gone out (empty hand, every group complete), or -1.
  int32_t RoundWinnerPlayerIndex() const;
  Player* RoundWinner();
  void CheckForRoundEnd();
  // The round's dead end: no group on the table, no player gone out, and no hand holding more
  // than one card. From here nobody can ever go out. Going out needs an empty hand with every
  // group on the table valid (three cards or more). With no group on the table a turn holds
  // the one card of the hand and the one drawn: there is no group to add a card to or to take a
  // joker from, and a group laid from two cards has two cards at most, so the turn could not
  // end with it. The player must discard and holds one card again; and so does every player
  // after, whatever they draw.
  bool IsDeadEnd() const;
  // A player has gone out, or the round is at its dead end.
  bool IsRoundOver() const { return RoundWinnerPlayerIndex() >= 0 || IsDeadEnd(); }
  // Fixes every player's round score and deals the next round. Needs a round winner or the
  // dead end, where every player scores what it has laid out and nobody the round's award.
  void FinalizeGameRound();
  bool IsGameClosed() const;
  int32_t PlayerWithMostPoints() const;

  // ---- copies and saved form ----

  // Light copy: new lists of the same cards and events; the copy's generator is seeded from
  // this state's, which advances by one number.
  GameState Clone();
  // The same light copy made into `copy`, whose lists keep their storage: a search that
  // copies many states reuses those it has finished with.
  void CloneInto(GameState& copy);
  void Serialize(std::ostream& output) const;
  static GameState Deserialize(std::istream& input);

 private:
  friend struct zolb::core::BinaryContract<GameState>;
  explicit GameState(zolb::core::Random generator) : rnd(generator) {}
  void RecordEarnedPoints(EarnedPoints::Reason reason, int32_t points, int32_t cardId,
                          int32_t playerId);
  std::size_t HandIndexOf(int32_t cardId) const;
  void CopyAllButGenerator(GameState& copy) const;
};

}  // namespace rummy::core
