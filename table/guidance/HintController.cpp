/*
 * Shows a planned step of the local player's turn as a line of text and frames on the table.
 * ShowHint plans it once and remembers a signature of the table; Update compares that signature
 * each frame and either hides the hint or places the frames anew. The plan itself is not renewed
 * until the next request.
 */
#include "table/guidance/HintController.h"

#include <algorithm>

#include "ai/TableView.h"
#include "menus/I18nText.h"
#include "menus/scenes/HintsUsed.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/views/ScreenMarks.h"

namespace rummy {
namespace {

// The hint's frames (at most 5 pixels wide) lie outside the keyboard's marks, which may frame
// the same card or place; screen pixels.
constexpr float kHintMargin = kFocusFrameReach + 3 + 5;
// Undo goes before any move the hint also carries. BonusJoker leaves the switch and ends at the
// same line as a hint without a move.
std::string LineFor(const TurnHint& hint) {
  using Kind = core::Move::Kind;
  if (hint.undoFirst) return I18nText::GetI18nString("hint_undo");
  if (!hint.move) return I18nText::GetI18nString("hint_none");
  switch (hint.move->kind) {
    case Kind::TakeStock: return I18nText::GetI18nString("hint_take_stock");
    case Kind::TakeDiscard: return I18nText::GetI18nString("hint_take_discard");
    case Kind::NewGroup: return I18nText::GetI18nString("hint_new_group");
    case Kind::LayAtFront: return I18nText::GetI18nString("hint_add_front");
    case Kind::LayAtEnd: return I18nText::GetI18nString("hint_add_end");
    case Kind::SwapJoker: return I18nText::GetI18nString("hint_swap_joker");
    case Kind::Discard:
    case Kind::DiscardAndClear: return I18nText::GetI18nString("hint_discard");
    case Kind::BonusJoker: break;
  }
  return I18nText::GetI18nString("hint_none");
}

}  // namespace

// LocalPlayerOnTurn is asked before the game is dereferenced. Asking again while a hint is shown
// plans afresh and counts once more.
void HintController::ShowHint() {
  if (!table || !table->LocalPlayerOnTurn() || table->game()->IsRoundOver()) return;
  _hint = NextStepHint(TableView::Of(*table->game()));
  _shown = true;
  _shownFor = TableSignature();
  CountHintUsed();
  if (line) line->text = LineFor(_hint);
  if (bubble) bubble->SetActive(true);
  PlaceMarks();
}

// Player 0 on turn with a card taken, hand cards 5 and 12 and one group of three give "0t 5 12
// g3". The order of the hand counts too, while groups are told only by their size. Without a game
// the result is empty, which no real table yields.
std::string HintController::TableSignature() const {
  if (!table || !table->game()) return {};
  const core::GameState& state = *table->game();
  std::string signature = std::to_string(state.playerOnTurn) + (state.currentPlayerHasCardTaken ? "t" : "f");
  for (const core::Card& card : state.players[0].cards) signature += " " + std::to_string(card.id);
  for (const core::CardGroup& group : state.groups) signature += " g" + std::to_string(group.cards.size());
  return signature;
}

void HintController::Update() {
  if (!_shown) return;
  // Also guards PlaceMarks, which uses `table` unchecked: if the table or its game is gone, the
  // empty signature differs from the stored one and the hint hides first.
  if (TableSignature() != _shownFor) {
    Hide();
    return;
  }
  PlaceMarks();  // the cards may still be moving, or the window may have a new size
}

void HintController::Hide() {
  _shown = false;
  if (bubble) bubble->SetActive(false);
  for (engine::RectTransform* mark : cardMarks) mark->object().SetActive(false);
  if (placeMark) placeMark->object().SetActive(false);
}

void HintController::PlaceMarks() {
  using Kind = core::Move::Kind;
  // A new group names several cards; otherwise the move's single card is framed if its id is above
  // 0. Frames left over are switched off, and cards beyond the number of frames go unframed.
  std::vector<int32_t> cards = _hint.groupCardIds;
  if (cards.empty() && _hint.move && _hint.move->cardId > 0) cards.push_back(_hint.move->cardId);
  for (std::size_t i = 0; i < cardMarks.size(); ++i) {
    if (i < cards.size())
      FrameScreenRectByPixels(*cardMarks[i], ScreenRectOf(table->cards().ById(cards[i])), kHintMargin);
    else
      cardMarks[i]->object().SetActive(false);
  }
  if (!placeMark) return;
  const engine::RectTransform* place = _hint.undoFirst ? undoControl : nullptr;
  // BonusJoker stands in for "no move" here, as its case leaves `place` as it was: the undo
  // control or nothing. A move that finds its place replaces the undo control.
  switch (_hint.move ? _hint.move->kind : Kind::BonusJoker) {
    case Kind::TakeStock: place = stockPile; break;
    case Kind::TakeDiscard:
    case Kind::Discard:
    case Kind::DiscardAndClear: place = discardPile; break;
    case Kind::NewGroup: {
      // A view with an id of 0 or less holds no group, so the first such view is where the new
      // group is shown. If none is free, `place` keeps its value.
      const auto free = std::find_if(table->cardGroups.begin(), table->cardGroups.end(),
                                     [](const CardGroupController* view) { return view->cardGroupId <= 0; });
      if (free != table->cardGroups.end()) place = (*free)->object().GetComponent<engine::RectTransform>();
      break;
    }
    case Kind::LayAtFront:
    case Kind::LayAtEnd:
    case Kind::SwapJoker:
      for (const CardGroupController* view : table->cardGroups)
        if (view->cardGroupId == _hint.move->groupId) place = view->object().GetComponent<engine::RectTransform>();
      break;
    case Kind::BonusJoker: break;  // no hint names it
  }
  if (place)
    FrameScreenRectByPixels(*placeMark, place->worldRect(), kHintMargin);
  else
    placeMark->object().SetActive(false);
}

}  // namespace rummy
