// The operations of one player's turn: draws, laying out, joker swaps, discarding, clearing
// full groups, the bonus joker and the consistency check.
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "rules/GameState.h"

namespace rummy::core {

using zolb::core::CollectionsExtension;
using Reason = EarnedPoints::Reason;

namespace {

[[noreturn]] void FailUnknownCard(int32_t cardId) {
  throw std::invalid_argument("Unknown card with id " + std::to_string(cardId));
}

[[noreturn]] void FailUnknownGroup(int32_t groupId) {
  throw std::invalid_argument("No group found with id " + std::to_string(groupId));
}

}  // namespace

// The pointer leads into `groups` and holds only until a group is added or the list is rebuilt, as
// in ClearCompleteGroups.
CardGroup* GameState::GetGroupById(int32_t id) {
  for (CardGroup& group : groups) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

const CardGroup* GameState::GetGroupById(int32_t id) const {
  // Casting const away is harmless to the state, because the other overload only searches.
  return const_cast<GameState*>(this)->GetGroupById(id);
}

// Refills an empty stock from the dispensed and discarded cards, then draws. With nothing
// dispensed and five discards, two return to the pile, three are shuffled and one of these is
// drawn, which leaves two in the stock.
Card GameState::TakeFromStock() {
  std::optional<Card> card = RemoveLastCardFromStock();
  while (!card) {
    zolb::core::Log::Info("Recycle used cards");
    CollectionsExtension::MoveTo(dispensedCards, cardStock);
    CollectionsExtension::MoveTo(discardedCards, cardStock);
    // The former top two cards of the discard pile go back onto it, in reverse order.
    for (int i = 0; i < 2; ++i) {
      if (auto back = RemoveLastCardFromStock()) discardedCards.push_back(*back);
    }
    if (cardStock.empty()) {
      // Only possible in a state that has lost cards; refilling again would never end.
      throw std::logic_error("No cards left to draw");
    }
    Shuffle(cardStock);
    card = RemoveLastCardFromStock();
  }
  CurrentPlayer().cards.push_back(*card);
  currentPlayerHasCardTaken = true;
  return *card;
}

// Draws as usual, then may turn the drawn card into one that suits a group that is not full. A
// probability of 0 or less never helps; the higher it is, the more often the random number lies
// below it.
Card GameState::TakeCardFromStock(float helpProbability) {
  const Card drawn = TakeFromStock();
  // No random number is drawn without help, so the computer's draws leave `rnd` alone.
  if (helpProbability <= 0) return drawn;
  if (!(rnd.NextDouble() < helpProbability)) return drawn;
  std::vector<const CardGroup*> open;
  for (const CardGroup& group : groups) {
    if (!group.IsGroupFull()) open.push_back(&group);
  }
  if (open.empty()) return drawn;

  const auto chosen = open[static_cast<std::size_t>(rnd.Next(static_cast<int32_t>(open.size())))];
  const auto suggestions = chosen->SuggestMatchingCards();
  std::optional<Card> suggestion;
  // With two suggestions a random number picks one; otherwise the one that exists is used, if
  // there is one.
  if (suggestions.Item1 && suggestions.Item2) {
    suggestion = rnd.NextDouble() <= 0.5 ? suggestions.Item2 : suggestions.Item1;
  } else {
    suggestion = suggestions.Item1 ? suggestions.Item1 : suggestions.Item2;
  }
  if (!suggestion) return drawn;

  // The card keeps its own id and changes only its face, so no second card with the same id
  // arises. The drawn card is still the last in the hand, which is why back() is the one to
  // rewrite.
  suggestion->id = drawn.id;
  zolb::core::Log::Info("Replace matching card: " + drawn.ToString() + " -> " + suggestion->ToString());
  Card& inHand = CurrentPlayer().cards.back();
  inHand.value = suggestion->value;
  inHand.color = suggestion->color;
  return inHand;
}

// On an empty pile the hand stays as it is, though the draw counts as made; Move::CanApply refuses
// that case beforehand.
void GameState::TakeFromDiscardStock() {
  currentPlayerHasCardTaken = true;
  if (auto card = RemoveLast(discardedCards)) CurrentPlayer().cards.push_back(*card);
}

std::size_t GameState::HandIndexOf(int32_t cardId) const {
  const auto& hand = CurrentPlayer().cards;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (hand[i].id == cardId) return i;
  }
  FailUnknownCard(cardId);
}

// HandIndexOf throws for a card the player does not hold, before the hand is touched.
Card GameState::RemoveCardFromCurrentPlayer(int32_t cardId) {
  auto& hand = CurrentPlayer().cards;
  const std::size_t index = HandIndexOf(cardId);
  const Card card = hand[index];
  hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(index));
  return card;
}

// Keeps the list of earnings and the player's points in step, so points should be given through
// here. `playerId` is an index into `players` and is not checked.
void GameState::RecordEarnedPoints(Reason reason, int32_t points, int32_t cardId, int32_t playerId) {
  earnedPoints.push_back(EarnedPoints{points, cardId, playerId, reason});
  players[static_cast<std::size_t>(playerId)].points += points;
}

// Two entries are recorded: the bonus for starting a group and the card's own points. The returned
// reference is valid only until `groups` changes again.
CardGroup& GameState::MoveCardToNewGroup(int32_t cardId) {
  const Card card = RemoveCardFromCurrentPlayer(cardId);
  CardGroup group;
  group.id = NextId();
  RecordEarnedPoints(Reason::GROUP_STARTED, EarnedPoints::POINTS_4_REASON.at(Reason::GROUP_STARTED),
                     card.id, playerOnTurn);
  RecordEarnedPoints(Reason::CARD_ADDED_TO_GROUP, card.Points(), card.id, playerOnTurn);
  group.cards.push_back(card);
  groups.push_back(std::move(group));
  return groups.back();
}

void GameState::MoveCardToGroup(int32_t groupId, int32_t cardId, CardGroup::AddType addType) {
  CardGroup* group = GetGroupById(groupId);
  if (group == nullptr) FailUnknownGroup(groupId);
  auto& hand = CurrentPlayer().cards;
  // The index is found before AddCard, so an unknown card also throws while group and hand are
  // unchanged.
  const std::size_t index = HandIndexOf(cardId);
  const Card card = hand[index];
  group->AddCard(addType, card);  // fails on Both and None before anything has changed
  hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(index));
  RecordEarnedPoints(Reason::CARD_ADDED_TO_GROUP, card.Points(), card.id, playerOnTurn);
  // The card that fills a group earns twice: its own points and the bonus for the finished group.
  if (group->IsGroupFull()) {
    RecordEarnedPoints(Reason::GROUP_FINISHED, EarnedPoints::POINTS_4_REASON.at(Reason::GROUP_FINISHED),
                       card.id, playerOnTurn);
  }
  CheckForRoundEnd();
}

void GameState::ReplaceJoker(int32_t cardId, int32_t cardGroupId, int32_t jokerIndex) {
  CardGroup* group = GetGroupById(cardGroupId);
  if (group == nullptr) FailUnknownGroup(cardGroupId);
  auto& hand = CurrentPlayer().cards;
  const std::size_t index = HandIndexOf(cardId);
  const Card card = hand[index];
  // The joker takes the slot of the card laid down, so the hand keeps its size and no check for
  // the round's end is needed. `card` is a copy because this slot is overwritten.
  hand[index] = group->ReplaceJoker(card, jokerIndex);
  RecordEarnedPoints(Reason::JOKER_SWAP, EarnedPoints::POINTS_4_REASON.at(Reason::JOKER_SWAP), card.id,
                     playerOnTurn);
}

bool GameState::AreAllGroupsComplete() const {
  for (const CardGroup& group : groups) {
    if (!group.IsGroupValid()) return false;
  }
  return true;
}

int32_t GameState::ComputeGroupPoints() const {
  int32_t sum = 0;
  for (const CardGroup& group : groups) sum += group.ComputeCardPoints();
  return sum;
}

// The minimum counts only while firstPointsCollected is false and a group lies on the table. It is
// compared with all groups together: with a minimum of 30, groups worth 28 hold up the discard.
bool GameState::CanCompleteRound() const {
  return AreAllGroupsComplete() &&
         (firstPointsCollected || groups.empty() || ComputeGroupPoints() >= minFirstPointsNeeded);
}

// The turn goes round: with four players, 0 follows 3. firstPointsCollected is one flag for all
// players and, once set, stays so until InitNewGameRound, even if groups are cleared later.
void GameState::CompleteRound(const Card& card) {
  DiscardCard(card);
  currentPlayerHasCardTaken = false;
  playerOnTurn = (playerOnTurn + 1) % static_cast<int32_t>(players.size());
  if (!firstPointsCollected) firstPointsCollected = ComputeGroupPoints() >= minFirstPointsNeeded;
}

void GameState::DiscardCard(const Card& card) {
  const Card discarded = card;  // `card` may lie in a hand or pile that RemoveCard shortens
  RemoveCard(discarded.id);
  discardedCards.push_back(discarded);
  CheckForRoundEnd();
}

// Looks through all hands, the stock and the discard pile, so that DiscardCard can add the card
// without leaving a second one behind. An id that is not found changes nothing.
void GameState::RemoveCard(int32_t cardId) {
  const auto hasId = [cardId](const Card& card) { return card.id == cardId; };
  for (Player& player : players) CollectionsExtension::RemoveWhere(player.cards, hasId);
  CollectionsExtension::RemoveWhere(cardStock, hasId);
  CollectionsExtension::RemoveWhere(discardedCards, hasId);
}

// Cards of full groups go to dispensedCards, from which TakeFromStock refills the stock. The other
// groups keep their order, but pointers to groups from before the call must not be used.
void GameState::ClearCompleteGroups() {
  std::vector<CardGroup> kept;
  for (CardGroup& group : groups) {
    if (group.IsGroupFull()) {
      dispensedCards.insert(dispensedCards.begin(), group.cards.begin(), group.cards.end());
    } else {
      kept.push_back(std::move(group));
    }
  }
  groups = std::move(kept);
}

// The joker is an additional card with a new id: a game of 200 cards then has 201, and the next
// round shuffles it into the stock. Without players, at() throws.
void GameState::GiveJokerToLocalPlayer() {
  players.at(0).cards.push_back(Card{NextId(), 0, Card::Color::Jocker});
}

void GameState::CheckForDuplicate(std::unordered_set<int32_t>& ids, std::span<const Card> cards) {
  for (const Card& card : cards) {
    if (!ids.insert(card.id).second) throw std::logic_error("doubled card: " + card.ToString());
  }
}

// One set is carried through all hands and the three piles, so an id is also caught when it lies
// in two different places.
void GameState::CheckCardConsistence() const {
  std::unordered_set<int32_t> ids;
  for (const Player& player : players) CheckForDuplicate(ids, player.cards);
  CheckForDuplicate(ids, discardedCards);
  CheckForDuplicate(ids, dispensedCards);
  CheckForDuplicate(ids, cardStock);
}

}  // namespace rummy::core
