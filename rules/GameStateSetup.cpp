// Making a new game, the stock, the round start with its deal, the hand sorts and the
// demonstration game.
#include <algorithm>

#include "rules/GameState.h"

namespace rummy::core {

using zolb::core::CollectionsExtension;

GameState GameState::NewGameState(int32_t playerCount) {
  GameState state;
  state.GenerateStock();
  // A negative count becomes 0 here, since the cast would turn it into a huge size.
  state.players.resize(static_cast<std::size_t>(std::max(playerCount, 0)));
  state.InitNewGameRound();
  // InitNewGameRound has already advanced both values, so they are set back afterwards: player 0
  // begins the first round and, with four players, player 1 the second.
  state.playerOnTurn = 0;
  state.roundBeginner = 0;
  return state;
}

// Two passes over four colours, each with 12 values twice and one joker: 2 * 4 * 25 = 200 cards, 8
// of them jokers. Jokers have the value 0.
void GameState::GenerateStock() {
  std::vector<Card> stock;
  stock.reserve(200);
  for (int pass = 0; pass < 2; ++pass) {
    for (Card::Color colour : {Card::Color::Blue, Card::Color::Green, Card::Color::Red, Card::Color::Yellow}) {
      for (int32_t value = 1; value <= 12; ++value) {
        stock.push_back(Card{NextId(), value, colour});
        stock.push_back(Card{NextId(), value, colour});
      }
      stock.push_back(Card{NextId(), 0, Card::Color::Jocker});
    }
  }
  Shuffle(stock);
  cardStock = std::move(stock);
}

// All cards must be back in the stock before it is shuffled and dealt, so that none is lost
// between rounds. Points are cleared too, so the caller has to store them first.
void GameState::InitNewGameRound() {
  currentPlayerHasCardTaken = false;
  firstPointsCollected = false;
  ++roundBeginner;
  playerOnTurn = players.empty() ? 0 : roundBeginner % static_cast<int32_t>(players.size());
  for (Player& player : players) {
    CollectionsExtension::MoveTo(player.cards, cardStock);
    player.points = 0;
  }
  CollectionsExtension::MoveTo(discardedCards, cardStock);
  CollectionsExtension::MoveTo(dispensedCards, cardStock);
  // The cards are taken out before groups.clear(), which would destroy them with their groups.
  for (CardGroup& group : groups) CollectionsExtension::MoveTo(group.cards, cardStock);
  groups.clear();
  Shuffle(cardStock);
  for (Player& player : players) {
    for (int32_t i = 0; i < HAND_SIZE; ++i) {
      if (auto card = RemoveLastCardFromStock()) player.cards.push_back(*card);
    }
    OrderCardsAskending(player.cards);
  }
  if (auto card = RemoveLastCardFromStock()) discardedCards.push_back(*card);
}

// Jokers have the value 0 and come first. Cards of equal value end up in no particular order, as
// std::sort is not stable.
void GameState::OrderCardsAskending(std::vector<Card>& cards) {
  std::sort(cards.begin(), cards.end(),
            [](const Card& a, const Card& b) { return a.value < b.value; });
}

void GameState::GroupCardsByColor(std::vector<Card>& cards) {
  std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
    if (a.color != b.color) return a.color < b.color;
    return a.value < b.value;
  });
}

// Only value and colour of dealt or drawn cards are rewritten; the ids stay, so each card can
// still be found by its id.
GameState GameState::NewTestGameState() {
  GameState state = NewGameState(4);
  Player& local = state.players[0];
  const std::size_t rewritten = std::min<std::size_t>(local.cards.size(), 12);
  for (std::size_t i = 0; i < rewritten; ++i) {
    local.cards[i].value = static_cast<int32_t>(i) + 1;
    local.cards[i].color = Card::Color::Blue;
  }

  // Draws a card for the player on turn and rewrites it, as it lies in the hand.
  auto drawAs = [&state](int32_t value, Card::Color colour) {
    // TakeFromStock puts the card at the end of the hand, where back() finds it, and does not ask
    // whether this turn already had a draw.
    state.TakeFromStock();
    Card& card = state.CurrentPlayer().cards.back();
    card.value = value;
    card.color = colour;
    return card.id;
  };
  for (Card::Color colour : {Card::Color::Red, Card::Color::Green, Card::Color::Blue, Card::Color::Yellow}) {
    drawAs(1, colour);
  }

  zolb::core::Random scores;
  for (Player& player : state.players) {
    // With this many entries IsGameClosed is true for the state from the start.
    for (int round = 0; round < MAX_GAME_ROUNDS; ++round) player.roundPoints.push_back(scores.Next(100));
  }

  for (int32_t i = 0; i < MAX_ALLOWED_GROUPS; ++i) {
    // The group's id is kept instead of the returned reference, which a later group could
    // invalidate when the vector grows. Each pass draws three cards and lays all three, so the
    // hand keeps its size.
    const int32_t groupId = state.MoveCardToNewGroup(drawAs(1, Card::Color::Blue)).id;
    state.MoveCardToGroup(groupId, drawAs(2, Card::Color::Blue), CardGroup::AddType::Append);
    state.MoveCardToGroup(groupId, drawAs(3, Card::Color::Blue), CardGroup::AddType::Append);
  }
  return state;
}

}  // namespace rummy::core
