// The move search of one computer turn. Every move is tried on a fresh child node; a child is
// kept only when its score is strictly lower, so on a tie the node already held stays.
#include "ai/AIPlayer.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "ai/GroupFit.h"
#include "ai/ResultNode.h"
#include "core/Log.h"

namespace rummy {

using core::Card;
using core::CardGroup;
using core::Move;
using zolb::core::Log;

namespace {

// Sets of groups by their index on the table; a group past the 64th is never marked.
constexpr uint64_t Mark(std::size_t index) { return index < 64 ? uint64_t{1} << index : 0; }
constexpr bool IsMarked(uint64_t marks, std::size_t index) { return (marks & Mark(index)) != 0; }

// For each group of the table, the cards of the hand that fit it: bit i for the card at index
// i; a fitting card past the 64th marks them all.
std::vector<uint64_t> FittingCards(const core::GameState& state) {
  const auto& hand = state.CurrentPlayer().cards;
  std::vector<uint64_t> fitting;
  for (const CardGroup& group : state.groups) {
    uint64_t cards = 0;
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if (FitOf(group, hand[i]) != CardGroup::AddType::None) cards |= i < 64 ? Mark(i) : ~uint64_t{0};
    }
    fitting.push_back(cards);
  }
  return fitting;
}

bool CanBeginMoreGroups(const core::GameState& state) {
  return static_cast<int32_t>(state.groups.size()) < core::GameState::MAX_ALLOWED_GROUPS &&
         state.CurrentPlayer().cards.size() > 2;
}

}  // namespace

ComputerTurn AIPlayer::ComputeMoves(GameState& gameState, const SearchLimits& limits, SearchWork* work) {
  return PlayTurn(gameState, limits, work, &ComputeMovesImpl);
}

ComputerTurn AIPlayer::ComputeStockLineMoves(GameState& gameState, const SearchLimits& limits, SearchWork* work) {
  return PlayTurn(gameState, limits, work, &ComputeStockLineImpl);
}

ComputerTurn AIPlayer::PlayTurn(GameState& gameState, const SearchLimits& limits, SearchWork* work,
                                Node (*impl)(const Node&, SearchBudget&)) {
  const auto begin = limits.clock();
  SearchBudget budget(limits);
  const Node root = ResultNode::CreateRoot(gameState, budget);
  ComputerTurn turn = CollectTurn(impl(root, budget));
  if (work) *work = budget.Work();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(limits.clock() - begin);
  Log::Info("Solution found in " + std::to_string(elapsed.count()) + " with " +
            std::to_string(turn.states.size()) + " moves");
  return turn;
}

AIPlayer::Node AIPlayer::ComputeMovesImpl(const Node& start, SearchBudget& budget) {
  const Node discardPileLine = DiscardPileLine(start, budget);
  if (discardPileLine->Score() == 0) return discardPileLine;
  const Node stockLine = StockLine(start, budget);
  return FinishTurn(stockLine->WithBestScore(discardPileLine));
}

AIPlayer::Node AIPlayer::ComputeStockLineImpl(const Node& start, SearchBudget& budget) {
  return FinishTurn(StockLine(start, budget));
}

AIPlayer::Node AIPlayer::DiscardPileLine(const Node& start, SearchBudget& budget) {
  return PermutateGroups(start->CreateChild(Move::TakeDiscard()), budget);
}

AIPlayer::Node AIPlayer::StockLine(const Node& start, SearchBudget& budget) {
  return PermutateGroups(start->CreateChild(Move::TakeStock()), budget);  // the computer is never helped
}

// The kept line's events are dropped; unless the player went out, the turn ends with a
// discard and the full groups of the table are cleared.
AIPlayer::Node AIPlayer::FinishTurn(Node kept) {
  kept->state.earnedPoints.clear();
  if (kept->Score() == 0) return kept;
  return CompleteCurrentPlayersRound(kept, Move::Kind::DiscardAndClear);
}

AIPlayer::Node AIPlayer::PermutateGroups(const Node& start, SearchBudget& budget) {
  Node current = start;

  // Joker swaps are taken whenever possible; their points stay, their events are dropped.
  // A node's state no longer changes once it has children, so its hand can be walked in place.
  for (const Card& card : start->state.CurrentPlayer().cards) {
    if (card.IsJoker()) continue;
    for (const CardGroup& group : current->state.groups) {
      const int32_t jokerIndex = JokerFor(group, card);
      if (jokerIndex < 0) continue;
      const Node swapped = current->CreateChild(Move::SwapJoker(card.id, group.id, jokerIndex));
      swapped->state.earnedPoints.clear();
      current = swapped;
      break;
    }
  }

  // Passes of new groups: each pass begins a group with every card of the hand in turn,
  // keeps the best result, and stops as soon as a pass brings no improvement.
  bool improving = CanBeginMoreGroups(current->state);
  while (improving) {
    Node best = current;
    // A group begun with one card leaves the others as they are: a group that only that card
    // fits takes none of the hand left.
    const std::vector<uint64_t> fitting = FittingCards(current->state);
    const auto& hand = current->state.CurrentPlayer().cards;
    for (std::size_t h = 0; h < hand.size(); ++h) {
      if (budget.IsExhausted()) {
        // The candidates of the unfinished pass are dropped.
        best = current;
        break;
      }
      if (hand[h].IsJoker()) continue;
      uint64_t idle = 0;
      for (std::size_t g = 0; g < fitting.size(); ++g) {
        if ((fitting[g] & ~Mark(h)) == 0) idle |= Mark(g);
      }
      const Node begun = current->CreateChild(Move::NewGroup(hand[h].id));
      best = best->WithBestScore(LayCardsToAvailableGroups(begun, idle));
      if (best->Score() == 0) return best;
    }
    improving = best->Score() < current->Score();
    if (improving) {
      current = best;
      improving = CanBeginMoreGroups(current->state);
    }
  }

  // Laying cards onto the existing groups from the node before any swap wins only if it is
  // strictly better.
  return current->WithBestScore(LayCardsToAvailableGroups(start));
}

AIPlayer::Node AIPlayer::LayCardsToAvailableGroups(const Node& start, uint64_t idle) {
  if (start->Score() == 0) return start;
  Node best = start;
  const auto& groups = start->state.groups;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (IsMarked(idle, i)) continue;
    bool anyFits = false;
    best = best->WithBestScore(AddCardsToGroup(start, groups[i].id, &anyFits));
    if (!anyFits) idle |= Mark(i);
  }
  // The better node laid cards onto one group alone, from this hand: what fitted no group
  // here fits none there.
  if (best->Score() < start->Score()) return LayCardsToAvailableGroups(best, idle);
  return start;
}

AIPlayer::Node AIPlayer::AddCardsToGroup(const Node& start, int32_t groupId, bool* anyFits) {
  using AddType = CardGroup::AddType;
  Node current = start;
  // The group, and whether it is full or the player has gone out, change only with the
  // current node: they are looked up again after a move, not for every card.
  const CardGroup* group = nullptr;
  bool finished = false;
  const auto lookUp = [&] {
    group = current->state.GetGroupById(groupId);
    finished = group->CanGroupBeRemoved() || current->Score() == 0;
  };
  lookUp();
  for (const Card& card : start->state.CurrentPlayer().cards) {
    if (finished) return current;
    const AddType fit = FitOf(*group, card);
    if (fit == AddType::None) continue;
    if (anyFits) *anyFits = true;
    if (fit == AddType::Both && card.IsJoker()) {
      // A joker can go to either end of a run: follow both and keep the better one.
      const Node appended = current->CreateChild(Move::LayAtEnd(card.id, groupId));
      const Node keptAppended = AddCardsToGroup(appended, groupId)->WithBestScore(current);
      const Node prepended = current->CreateChild(Move::LayAtFront(card.id, groupId));
      return AddCardsToGroup(prepended, groupId)->WithBestScore(keptAppended);
    }
    // An ordinary card that fits both ends extends a set, whose ends are equivalent.
    current = current->CreateChild(Move::Lay(card.id, groupId, fit == AddType::Prepend ? AddType::Prepend : AddType::Append));
    lookUp();
  }
  return current->WithBestScore(start);
}

AIPlayer::Node AIPlayer::CompleteCurrentPlayersRound(const Node& node, Move::Kind discard) {
  const Node child = node->CreateChild();
  GameState& state = child->state;
  const auto& hand = state.CurrentPlayer().cards;
  std::vector<Card> candidates;
  for (const Card& card : hand) {
    if (!card.IsJoker()) candidates.push_back(card);
  }
  // With two non-joker cards or fewer the first card goes, even a joker.
  const Card card = candidates.size() >= 3
                        ? candidates[static_cast<std::size_t>(state.rnd.Next(static_cast<int32_t>(candidates.size())))]
                        : hand.front();
  child->Play(Move{discard, card.id});
  return child;
}

ComputerTurn AIPlayer::CollectTurn(const Node& lastResult) {
  ComputerTurn turn;
  for (const ResultNode* node = lastResult.get(); node != nullptr; node = node->parent.get()) {
    turn.states.push_back(node->FullState());
    if (node->parent) turn.moves.push_back(node->move);
  }
  std::reverse(turn.states.begin(), turn.states.end());
  std::reverse(turn.moves.begin(), turn.moves.end());
  return turn;
}

}  // namespace rummy
