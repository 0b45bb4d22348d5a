/*
 * Shows one card group as a column of overlapping cards, with buttons by which the selected card
 * joins it, starts a new group or replaces a joker. UpdateState takes the group's cards from a
 * refresh, and LayoutCards moves them and keeps the column's measures, from which buttons and
 * notices are placed later. A selection makes OnCardSelected ask the rules which moves are allowed
 * and show the matching buttons; the methods at the end turn the choice into a move for the table.
 * A group id of 0 or less marks a place without a group.
 */
#include "table/views/CardGroupController.h"

#include <algorithm>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardSelection.h"
#include "table/views/CardViews.h"
#include "table/views/MoveMark.h"
#include "table/views/TableNotice.h"
#include "menus/I18nText.h"

namespace rummy {

namespace {

// Seconds of a single fade, up or down: the seven fades below take seven seconds, going 0 to 1,
// back to 0 and so on until they stop at 1.
constexpr float kHighlightPulseSeconds = 1.0f;
// Odd, so that the pulse ends lit: the highlight then stays on without redrawing the table
// every frame while the player thinks.
constexpr int kHighlightPulseFades = 7;
// Half a group button and a small gap, in world units (the buttons are 42 reference pixels, a
// world unit 72).
constexpr float kButtonReach = 0.33f;

// Shrinks a button at once instead of through Minimize. Its coroutines are stopped first, so that
// a scaling under way does not go on changing it; the z scale is kept.
void Hide(TransformScaler* button) {
  if (!button) return;
  button->StopAllCoroutines();
  button->object().localScale = {0, 0, button->object().localScale.z};
}

}  // namespace

void CardGroupController::Awake() {
  Hide(upperButton);
  Hide(bottomButton);
  Hide(middleButton);
  if (incompleteHighlight) incompleteHighlight->alpha = 0;
}

void CardGroupController::Start() {
  OnCardDeselected();
  if (!table) return;
  _selectedListener = table->selection().selected.AddListener([this](const core::Card& card) { OnCardSelected(card); });
  _deselectedListener = table->selection().deselected.AddListener([this] { OnCardDeselected(); });
}

// The listeners hold a pointer to this view, so they must be removed before it goes.
void CardGroupController::OnDestroy() {
  if (!table) return;
  table->selection().selected.RemoveListener(_selectedListener);
  table->selection().deselected.RemoveListener(_deselectedListener);
}

void CardGroupController::Update() {
  // Later views lie nearer the viewer, so that their cards cover those of earlier views.
  engine::Vector3 p = object().position();
  // The fourth view (index 3) lies at -60. Its cards step 1 nearer each, so 20 of them reach -79
  // and stay behind the next view's -80.
  p.z = -20.0f * static_cast<float>(object().GetSiblingIndex());
  object().SetPosition(p);
}

// Looked up anew at each call, so that no pointer into an earlier state of the game is kept; null
// when there is no such group.
const core::CardGroup* CardGroupController::Group() const {
  if (!table || !table->game()) return nullptr;
  return table->game()->GetGroupById(cardGroupId);
}

std::shared_ptr<engine::Tween> CardGroupController::UpdateState(const TableRefresh& refresh) {
  if (cardGroupId <= 0) return nullptr;
  // Set before LayoutCards, which reads the player on turn from it. It points into the refresh and
  // is valid only as long as that state is.
  gameState = &refresh.state;
  if (const core::CardGroup* group = refresh.state.GetGroupById(cardGroupId)) {
    cards = refresh.cards.Show(group->cards);
    return LayoutCards(refresh.cardSeconds);
  }
  // The group has left the game: the place becomes free for a new group, and its highlight, mark
  // and notice go with it.
  cardGroupId = 0;
  DisableIncompleteGroupAnimation();
  if (changedMark) changedMark->Hide();
  if (reasonNotice) reasonNotice->Hide();
  return nullptr;
}

std::shared_ptr<engine::Tween> CardGroupController::LayoutCards(float seconds) {
  auto sequence = engine::Tweens::NewSequence();
  // The sequence lasts at least this long, and an empty group returns it with nothing but the
  // wait.
  sequence->AppendInterval(0.1f);
  if (cards.empty()) return sequence;
  const engine::Rect area =
      RectInWorldCoordinates(*object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
  const float h = cards.front()->bounds().size().y;
  const float n = static_cast<float>(cards.size());
  // The step is a share of the card height. With an area 3 high, cards 1 high and 8 of them it is
  // (3 - 1) / 8 = 0.25: the last card begins 1.75 below the top and ends at 2.75, inside the area.
  // Few cards would spread too far, hence the cap at maxStep.
  const float step = std::min((area.height - h) / (h * n), maxStep);
  const float x = area.center().x;
  float y = area.yMax() - 0.5f * h;
  // Kept from the layout's targets, not read from the cards later: those may still be moving when
  // a button is placed.
  _layoutX = x;
  _layoutTop = area.yMax();
  _layoutStep = h * step;
  _cardHeight = h;
  float z = object().position().z;
  for (CardController* card : cards) {
    card->showForeside = true;
    sequence->Insert(0, card->AnimateTransform({x, y, z}, card->object().localScale, seconds));
    card->object().SetActive(true);
    z -= 1;
    y -= h * step;
  }
  // One or two cards pulse while seat 0 is on turn; a third card or another seat's turn puts the
  // highlight out. Each layout that leaves the group short starts the pulse again.
  if (cards.size() > 2 || (gameState && gameState->playerOnTurn != 0))
    DisableIncompleteGroupAnimation();
  else
    EnableIncompleteGroupAnimation();
  // Only the notice about the incomplete group is withdrawn here; a message from SayAtGroup has
  // cleared the flag and stays.
  if (_explainsIncompleteGroup && !HoldsUpLocalTurn()) {
    _explainsIncompleteGroup = false;
    if (reasonNotice) reasonNotice->Hide();
  }
  return sequence;
}

void CardGroupController::EnableIncompleteGroupAnimation() {
  if (!incompleteHighlight) return;
  // The old fade must end first, or two fades would set the same alpha.
  engine::Tweens::Kill(incompleteHighlight);
  incompleteHighlight->alpha = 0;
  engine::Tweens::Fade(*incompleteHighlight, 1, kHighlightPulseSeconds)->SetEase(engine::Ease::Linear).SetLoops(kHighlightPulseFades, true);
}

void CardGroupController::DisableIncompleteGroupAnimation() {
  if (!incompleteHighlight) return;
  engine::Tweens::Kill(incompleteHighlight);
  incompleteHighlight->alpha = 0;
}

void CardGroupController::OnCardSelected(const core::Card& card) {
  const core::CardGroup* group = Group();
  if (!table || !table->game()) return;
  const core::GameState& state = *table->game();
  const auto allowed = [&state](const core::Move& move) { return move.CanApply(state) == core::Refusal::None; };
  bool showUpper = false, showBottom = false;
  if (!group) {
    if (!allowed(core::Move::NewGroup(card.id))) return;
    cardGroupId = 0;
    // Claimed only after the move is known to be allowed, so a place that can offer nothing does
    // not use up the offer.
    if (table->selection().ClaimNewGroupOffer()) {
      ShowUpperButtonAs(newGroupLook);
      showUpper = true;
    }
  } else {
    ShowUpperButtonAs(frontLook);
    // A card that fits both ends of a set goes to its end: a set's ends are alike. Only a
    // joker at a run is offered both.
    const bool front = allowed(core::Move::LayAtFront(card.id, group->id));
    showBottom = allowed(core::Move::LayAtEnd(card.id, group->id));
    // A plain card that fits both ends gets the bottom button alone, one that fits only the front
    // gets the upper one, and a joker that fits both gets both.
    showUpper = front && (!showBottom || card.IsJoker());
    if (!card.IsJoker()) {
      const int32_t index = group->CanReplaceJoker(card);
      // Kept for SwapSelectedCard4Joker; -1 means that this card can replace no joker here. The
      // size check below guards against a group that has more cards than the view shows.
      jokerReplaceIndex = index >= 0 && allowed(core::Move::SwapJoker(card.id, group->id, index)) ? index : -1;
      if (jokerReplaceIndex >= 0 && middleButton && static_cast<std::size_t>(jokerReplaceIndex) < cards.size()) {
        PlaceOnVisiblePart(middleButton->object(), static_cast<std::size_t>(jokerReplaceIndex));
        middleButton->Maximize();
      }
    }
    ExplainIncompleteGroup();
  }
  if (bottomButton) PlaceElementAtLastCard(bottomButton->object());
  if (showUpper && upperButton) upperButton->Maximize();
  if (showBottom && bottomButton) bottomButton->Maximize();
}

void CardGroupController::OnCardDeselected() {
  for (TransformScaler* button : {upperButton, bottomButton, middleButton})
    if (button) button->Minimize();
}

// The upper button serves two offers, a new group and the front of this one, so its look is set
// each time before it grows.
void CardGroupController::ShowUpperButtonAs(const ButtonLook& look) {
  if (!upperButton) return;
  if (auto* image = upperButton->object().GetComponent<engine::Image>()) image->color = look.color;
  if (auto labels = upperButton->object().GetComponentsInChildren<engine::Text>(); !labels.empty())
    labels.front()->text = look.glyph;
}

// Buttons and notices are placed in screen points while the cards lie in the world, hence the
// conversion; the element keeps its own z.
void CardGroupController::PlaceAt(engine::SceneObject& element, engine::Vector3 world) {
  auto* rect = element.GetComponent<engine::RectTransform>();
  const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
  rect->SetPosition({screen.x, screen.y, rect->position().z});
}

void CardGroupController::PlaceElementAtLastCard(engine::SceneObject& element) {
  if (cards.empty()) return;
  const float lastTop = _layoutTop - _layoutStep * static_cast<float>(cards.size() - 1);
  const float under = lastTop - _cardHeight - kButtonReach;
  const engine::Rect area =
      RectInWorldCoordinates(*object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
  // The reach is taken off twice in all, once to the button's centre and once to its lower edge,
  // so the whole button must fit above the area's bottom.
  if (under - kButtonReach >= area.y) {
    PlaceAt(element, {_layoutX, under, 0});
    return;
  }
  // A group that fills its area: on the right edge of the last card, low on it, below the
  // value in its top corner.
  const float halfWidth = cards.back()->bounds().extents.x;
  PlaceAt(element, {_layoutX + halfWidth, lastTop - 0.7f * _cardHeight, 0});
}

void CardGroupController::PlaceOnVisiblePart(engine::SceneObject& element, std::size_t index) {
  if (index >= cards.size()) return;
  // Every card but the last shows only the strip above the next card.
  const float strip = index + 1 < cards.size() ? std::min(_layoutStep, _cardHeight) : _cardHeight;
  const float top = _layoutTop - _layoutStep * static_cast<float>(index);
  PlaceAt(element, {_layoutX, top - 0.5f * strip, 0});
}

// An invalid group counts only once the local player has taken a card in this turn.
bool CardGroupController::HoldsUpLocalTurn() const {
  const core::CardGroup* group = Group();
  return group && !group->IsGroupValid() && table && table->LocalPlayerOnTurn() &&
         table->game()->currentPlayerHasCardTaken;
}

bool CardGroupController::ExplainIncompleteGroup() {
  if (!reasonNotice || cards.empty() || !HoldsUpLocalTurn()) return false;
  Say(I18nText::GetI18nString(std::string(core::RefusalKey(core::Refusal::CompleteGroupFirst))));
  // Set after the text is shown, so that the next layout that finds the group no longer in the way
  // hides it.
  _explainsIncompleteGroup = true;
  return true;
}

void CardGroupController::SayAtGroup(const std::string& message) {
  _explainsIncompleteGroup = false;
  Say(message);
}

void CardGroupController::Say(const std::string& message) {
  if (!reasonNotice || cards.empty()) return;
  // Below the place of the end button, which stays visible under the last card.
  const float lastTop = _layoutTop - _layoutStep * static_cast<float>(cards.size() - 1);
  // Two reaches, 0.66, lead past the end button's lower edge, and 0.05 more keeps the notice clear
  // of it.
  PlaceAt(reasonNotice->object(), {_layoutX, lastTop - _cardHeight - 2 * kButtonReach - 0.05f, 0});
  // No wider than the group's area, and lifted into it where a long group leaves no room
  // below: it then covers only this group's own cards, and never leaves the window.
  auto& notice = *reasonNotice->object().GetComponent<engine::RectTransform>();
  const engine::Rect area = object().GetComponent<engine::RectTransform>()->worldRect();
  // Measured after the placing above: a notice whose bottom is at 40 in an area that begins at 60
  // is raised by 20.
  const engine::Rect placed = notice.worldRect();
  if (placed.y < area.y) {
    engine::Vector3 p = notice.position();
    p.y += area.y - placed.y;
    notice.SetPosition(p);
  }
  reasonNotice->Show(message);
}

void CardGroupController::LaySelectedCard(core::CardGroup::AddType addType) {
  const CardController* selected = table ? table->selection().card() : nullptr;
  if (!selected) return;
  // The id is copied before Play, which may change the selection. Without a group the end asked
  // for does not matter, as the card starts a new one.
  const int32_t cardId = selected->card.id;
  table->Play(cardGroupId <= 0 ? core::Move::NewGroup(cardId) : core::Move::Lay(cardId, cardGroupId, addType));
}

void CardGroupController::PrependSelectedCard() { LaySelectedCard(core::CardGroup::AddType::Prepend); }

void CardGroupController::AppendSelectedCard() { LaySelectedCard(core::CardGroup::AddType::Append); }

void CardGroupController::SwapSelectedCard4Joker() {
  const CardController* selected = table ? table->selection().card() : nullptr;
  if (!selected) return;
  // Uses the index found when the card was selected, so the selection and the group must still be
  // the same.
  table->Play(core::Move::SwapJoker(selected->card.id, cardGroupId, jokerReplaceIndex));
}

}  // namespace rummy
