/*
 * Plays the local player's turn from key presses, polled once a frame. Left and Right choose a
 * pile or a hand card, the step keys move `_marked` round a ring of places and controls, and Enter
 * or Space presses what is marked. The ring is rebuilt from the table's present state whenever it
 * is needed, so `_marked` is only a wish that MarkedTarget checks against it. The frames are
 * placed last in Update, after the keys of that frame have acted.
 */
#include "table/input/KeyboardPlay.h"

#include <algorithm>

#include "menus/KeyFocus.h"
#include "menus/ModalDialog.h"
#include "menus/ScreenOrder.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/views/CardStockpileController.h"
#include "table/views/DiscardStapleController.h"
#include "table/presentation/GameController.h"
#include "table/views/PlayerCardsController.h"
#include "table/views/ScreenMarks.h"

namespace rummy {
namespace {

using engine::Key;

bool Contains(const std::vector<engine::SceneObject*>& objects, const engine::SceneObject* object) {
  return object && std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace

void KeyboardPlay::Update() {
  const engine::Input& input = engine::World::Current().input();
  // A dialog, the key list or an ad over the table has the keys (KeyFocus), and so has a key
  // that KeyFocus took in this frame, such as the Enter that closed the dialog.
  if (ModalDialog::Topmost() || adsdk::AdOverlay::Shown() || KeyFocus::TookKeysThisFrame()) {
    // The key list is itself a dialog, so the shortcuts below are not reached while it is open.
    // Its own key is handled here, or it could open the list but not close it.
    if (keyHelp && keyHelp->activeInHierarchy() && input.GetKeyDown(Key::Help))
      for (const auto& [key, control] : shortcuts)
        if (key == Key::Help) PressControl(*control);
    // ShowMarks is not reached on this path, so both frames are hidden here; otherwise they would
    // stay lit under the dialog.
    if (targetMark) targetMark->object().SetActive(false);
    if (cardMark) cardMark->object().SetActive(false);
    return;
  }
  for (const auto& [key, control] : shortcuts)
    if (input.GetKeyDown(key)) PressControl(*control);
  if (input.GetKeyDown(Key::Left)) MoveCardChoice(-1);
  if (input.GetKeyDown(Key::Right)) MoveCardChoice(1);
  if (const int step = ChoiceStep(false)) MoveTargetChoice(step);
  if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) Activate();
  ShowMarks();
}

bool KeyboardPlay::BeforeDraw() const {
  return table && table->LocalPlayerOnTurn() && !table->game()->currentPlayerHasCardTaken;
}

void KeyboardPlay::MoveCardChoice(int step) {
  if (BeforeDraw()) {
    // With two piles either direction is the same switch. The stock counts as marked at first, so
    // the first press goes to the discard pile; from a marked control it goes to the stock.
    _marked = MarkedTarget() == &stockPile->object() ? &discardPile->object() : &stockPile->object();
    return;
  }
  if (!table || !table->playerController || !table->playerController->TakesChoices()) return;
  const std::vector<core::Card>& hand = table->game()->players[0].cards;
  if (hand.empty()) return;
  const auto count = static_cast<int>(hand.size());
  // With no card selected, Right starts at the first card and Left at the last.
  int chosen = step > 0 ? 0 : count - 1;
  if (const CardController* selected = table->selection().card()) {
    const auto at = std::find_if(hand.begin(), hand.end(),
                                 [selected](const core::Card& card) { return card.id == selected->card.id; });
    // Adding count keeps the remainder from going negative: in a hand of 5, Left from index 0
    // gives (0 - 1 + 5) % 5 = 4, and Right from index 4 gives (4 + 1 + 5) % 5 = 0.
    if (at != hand.end()) chosen = (static_cast<int>(at - hand.begin()) + step + count) % count;
  }
  // The places offered depend on the card; a control stays marked.
  if (Contains(Places(), _marked)) _marked = nullptr;
  table->playerController->ChooseCard(table->cards().ById(hand[static_cast<std::size_t>(chosen)].id));
}

std::vector<engine::SceneObject*> KeyboardPlay::Places() const {
  std::vector<engine::SceneObject*> places;
  if (BeforeDraw()) {
    for (engine::RectTransform* pile : {stockPile, discardPile})
      if (pile) places.push_back(&pile->object());
  } else if (table && table->selection().card()) {
    for (const CardGroupController* group : table->cardGroups)
      for (TransformScaler* button : {group->upperButton, group->middleButton, group->bottomButton})
        if (button && button->Offered()) places.push_back(&button->object());
    if (table->discardPile && table->discardPile->buttonAdd && table->discardPile->buttonAdd->Offered())
      places.push_back(&table->discardPile->buttonAdd->object());
  }
  // Sorted apart from the controls, which Ring sorts by themselves and appends, so the places come
  // first wherever they lie on the screen.
  SortInColumns(places);
  return places;
}

std::vector<engine::SceneObject*> KeyboardPlay::Ring() const {
  std::vector<engine::SceneObject*> ring = Places();
  std::vector<engine::SceneObject*> shown;
  // Hidden or disabled controls are left out, so the choice steps over them and a mark on one
  // lapses.
  for (engine::Selectable* control : controls)
    if (control->object().activeInHierarchy() && control->IsInteractable()) shown.push_back(&control->object());
  SortInReadingOrder(shown);
  ring.insert(ring.end(), shown.begin(), shown.end());
  return ring;
}

void KeyboardPlay::MoveTargetChoice(int step) {
  const std::vector<engine::SceneObject*> ring = Ring();
  if (ring.empty()) {
    _marked = nullptr;
    return;
  }
  const auto count = static_cast<int>(ring.size());
  const auto at = std::find(ring.begin(), ring.end(), MarkedTarget());
  // When nothing in the ring is marked, a forward step enters at its first entry and a backward
  // step at its last; otherwise the choice wraps round as in MoveCardChoice.
  const int chosen = at == ring.end() ? (step > 0 ? 0 : count - 1)
                                      : (static_cast<int>(at - ring.begin()) + step + count) % count;
  _marked = ring[static_cast<std::size_t>(chosen)];
}

void KeyboardPlay::Activate() {
  const engine::SceneObject* marked = MarkedTarget();
  if (!marked) return;
  // Before the draw the marked object is a pile and not a button, so its take is called directly.
  // Both pile branches return before the general press below.
  if (BeforeDraw() && marked == &stockPile->object()) {
    if (table->cardStockPile) table->cardStockPile->TakeCardFromStaple();
    return;
  }
  if (BeforeDraw() && marked == &discardPile->object()) {
    if (table->discardPile) table->discardPile->TakeCardFromStaple();
    return;
  }
  // A place is used up by its press; a control stays marked for the next press.
  if (Contains(Places(), marked)) _marked = nullptr;
  // Uses the local `marked`, which still points at the place after `_marked` has been cleared.
  if (auto* control = marked->GetComponent<engine::Selectable>()) PressControl(*control);
}

const engine::SceneObject* KeyboardPlay::MarkedTarget() const {
  const std::vector<engine::SceneObject*> ring = Ring();
  // The stored pointer is only compared with the ring, not followed, so a place no longer offered
  // simply stops counting as marked and needs no reset when the table changes.
  if (Contains(ring, _marked)) return _marked;
  // Before the draw the stock is marked until another place is.
  return BeforeDraw() && stockPile ? &stockPile->object() : nullptr;
}

void KeyboardPlay::ShowMarks() {
  if (targetMark) {
    const engine::SceneObject* target = MarkedTarget();
    if (target)
      FrameFocus(*targetMark, InterfaceRectOf(*target));
    else
      targetMark->object().SetActive(false);
  }
  if (cardMark) {
    const CardController* card = table->selection().card();
    if (card && card->object().activeInHierarchy()) {
      FrameFocus(*cardMark, ScreenRectOf(*card));
    } else {
      cardMark->object().SetActive(false);
    }
  }
}

}  // namespace rummy
