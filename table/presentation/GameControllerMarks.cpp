// What the computer players did, marked on the table: the groups each of them changed and the
// card discarded stay lit until a few seconds into the local player's turn, and a joker taken
// from a group that the local player started is pointed out at that group.
#include <algorithm>
#include <string>

#include "menus/I18nText.h"
#include "table/views/CardGroupController.h"
#include "table/views/DiscardStapleController.h"
#include "table/presentation/GameController.h"
#include "table/views/MoveMark.h"

namespace rummy {

namespace {

std::vector<int32_t> CardIds(const core::CardGroup& group) {
  std::vector<int32_t> ids;
  for (const core::Card& card : group.cards) ids.push_back(card.id);
  return ids;
}

bool HoldsJoker(const core::CardGroup& group, int32_t jokerId) {
  return std::any_of(group.cards.begin(), group.cards.end(),
                     [jokerId](const core::Card& card) { return card.id == jokerId; });
}

}  // namespace

void GameController::ClearMoveMarks() {
  for (CardGroupController* view : cardGroups)
    if (view->changedMark) view->changedMark->Hide();
  if (discardPile && discardPile->changedMark) discardPile->changedMark->Hide();
  _takenJokers.clear();
}

void GameController::MarkComputerMoves(const GameState& before) {
  if (!game()) return;
  const int32_t player = before.playerOnTurn;
  for (CardGroupController* view : cardGroups) {
    const core::CardGroup* now = view->Group();
    if (!now) continue;
    const core::CardGroup* was = before.GetGroupById(now->id);
    if (!was || CardIds(*was) != CardIds(*now)) {
      if (view->changedMark) view->changedMark->Show();
    }
    if (!was || std::find(_groupsOfLocalPlayer.begin(), _groupsOfLocalPlayer.end(), now->id) ==
                    _groupsOfLocalPlayer.end())
      continue;
    for (const core::Card& card : was->cards)
      if (card.IsJoker() && !HoldsJoker(*now, card.id)) _takenJokers.emplace_back(now->id, player);
  }
  if (game()->playerOnTurn != player && discardPile && discardPile->changedMark) discardPile->changedMark->Show();
}

void GameController::FadeMoveMarks() {
  for (CardGroupController* view : cardGroups)
    if (view->changedMark) view->changedMark->FadeOut();
  if (discardPile && discardPile->changedMark) discardPile->changedMark->FadeOut();
  for (const auto& [groupId, player] : _takenJokers) {
    auto view = std::find_if(cardGroups.begin(), cardGroups.end(),
                             [id = groupId](const CardGroupController* v) { return v->cardGroupId == id; });
    if (view != cardGroups.end())
      (*view)->SayAtGroup(I18nText::GetI18nString("player_took_your_joker", std::to_string(player + 1)));
  }
  _takenJokers.clear();
}

}  // namespace rummy
