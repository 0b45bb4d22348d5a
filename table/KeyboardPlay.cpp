/*
 * Turns key presses into choices and button presses, once per frame. Update first checks for
 * covering panels, then runs the shortcuts, moves the choices, activates, and lays the frames last
 * so that they show the outcome. BeforeDraw decides whether the arrows and Enter mean the piles or
 * the hand and its places. The marked place is only remembered as a pointer, and is looked up
 * again among the offered buttons before each use.
 */
#include "table/KeyboardPlay.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/CardController.h"
#include "table/CardGroupController.h"
#include "table/CardStockpileController.h"
#include "table/DiscardStapleController.h"
#include "table/GameController.h"
#include "table/PlayerCardsController.h"
#include "table/ScreenMarks.h"

namespace rummy {
namespace {

using engine::Key;

// A key does nothing where a click could not: the button must be visible and interactable.
void Press(engine::Button& button) {
  if (button.object().activeInHierarchy() && button.IsInteractable()) button.onClick.Invoke();
}

// A panel counts as shown while it is active and not shrunk away (dialogs grow in and out).
bool Shown(const engine::SceneObject* panel) { return panel && panel->activeInHierarchy() && panel->localScale.x > 0.5f; }

}  // namespace

bool KeyboardPlay::TableCovered() const {
  return std::any_of(blockers.begin(), blockers.end(), Shown) || Shown(keyHelp);
}

void KeyboardPlay::Update() {
  const engine::Input& input = engine::World::Current().input();
  if (TableCovered()) {
    // Under a cover the help shortcut is the one key still heard, and only while the help panel
    // itself is shown.
    if (Shown(keyHelp) && input.GetKeyDown(Key::Help))
      for (const auto& [key, button] : shortcuts)
        if (key == Key::Help) Press(*button);
    // The early return skips ShowMarks, so the frames have to be hidden here or they would stay
    // over the panel.
    if (targetMark) targetMark->object().SetActive(false);
    if (cardMark) cardMark->object().SetActive(false);
    return;
  }
  for (const auto& [key, button] : shortcuts)
    if (input.GetKeyDown(key)) Press(*button);
  if (input.GetKeyDown(Key::Left)) MoveCardChoice(-1);
  if (input.GetKeyDown(Key::Right)) MoveCardChoice(1);
  if (input.GetKeyDown(Key::Up)) MoveTargetChoice(1);
  if (input.GetKeyDown(Key::Down)) MoveTargetChoice(-1);
  if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) Activate();
  ShowMarks();
}

// False also when there is no table, so code that goes on after a false result checks the table
// for itself.
bool KeyboardPlay::BeforeDraw() const {
  return table && table->LocalPlayerOnTurn() && !table->game()->currentPlayerHasCardTaken;
}

void KeyboardPlay::MoveCardChoice(int step) {
  if (BeforeDraw()) {
    // With two piles either direction is the same swap: 0 becomes 1 and 1 becomes 0.
    _pile = 1 - _pile;
    return;
  }
  if (!table || !table->playerController || !PlayerCardsController::TakesChoices()) return;
  const std::vector<core::Card>& hand = table->game()->players[0].cards;
  if (hand.empty()) return;
  const auto count = static_cast<int>(hand.size());
  // Without a selected card in the hand, Right starts at the first card and Left at the last.
  int chosen = step > 0 ? 0 : count - 1;
  if (const CardController* selected = CardController::selectedCard) {
    const auto at = std::find_if(hand.begin(), hand.end(),
                                 [selected](const core::Card& card) { return card.id == selected->card.id; });
    // Adding count keeps the remainder from going negative: in a hand of five, Left from card 0
    // gives (0 - 1 + 5) % 5 = 4.
    if (at != hand.end()) chosen = (static_cast<int>(at - hand.begin()) + step + count) % count;
  }
  // The marked place was offered for the former card, so a new card starts without one.
  _place = nullptr;
  table->playerController->ChooseCard(table->GetCardElementByCardId(hand[static_cast<std::size_t>(chosen)].id));
}

// The order here is the order in which Up walks: each group's upper, middle and bottom button,
// then the discard pile.
std::vector<TransformScaler*> KeyboardPlay::OfferedPlaces() const {
  std::vector<TransformScaler*> places;
  if (!table || !CardController::selectedCard) return places;
  for (const CardGroupController* group : table->cardGroups)
    for (TransformScaler* button : {group->upperButton, group->middleButton, group->bottomButton})
      if (button && button->Offered()) places.push_back(button);
  if (table->discardPile && table->discardPile->buttonAdd && table->discardPile->buttonAdd->Offered())
    places.push_back(table->discardPile->buttonAdd);
  return places;
}

void KeyboardPlay::MoveTargetChoice(int step) {
  if (BeforeDraw()) {
    _pile = 1 - _pile;
    return;
  }
  const std::vector<TransformScaler*> places = OfferedPlaces();
  if (places.empty()) {
    _place = nullptr;
    return;
  }
  const auto count = static_cast<int>(places.size());
  const auto at = std::find(places.begin(), places.end(), _place);
  // A place no longer offered counts as no choice, so Up begins at the first and Down at the last;
  // otherwise the choice wraps round, as from 2 to 0 among three.
  const int chosen = at == places.end() ? (step > 0 ? 0 : count - 1)
                                        : (static_cast<int>(at - places.begin()) + step + count) % count;
  _place = places[static_cast<std::size_t>(chosen)];
}

void KeyboardPlay::Activate() {
  if (BeforeDraw()) {
    if (_pile == 0 && table->cardStockPile) table->cardStockPile->TakeCardFromStaple();
    if (_pile == 1 && table->discardPile) table->discardPile->TakeCardFromStaple();
    return;
  }
  const std::vector<TransformScaler*> places = OfferedPlaces();
  // The offers may have changed since the place was marked, so the pointer is compared with the
  // current list before it is followed.
  if (std::find(places.begin(), places.end(), _place) == places.end()) return;
  TransformScaler* place = _place;
  // Cleared before the press, so that another Enter needs a newly marked place.
  _place = nullptr;
  if (auto* button = place->object().GetComponent<engine::Button>()) Press(*button);
}

const engine::SceneObject* KeyboardPlay::MarkedTarget() const {
  if (BeforeDraw()) {
    engine::RectTransform* pile = _pile == 0 ? stockPile : discardPile;
    return pile ? &pile->object() : nullptr;
  }
  const std::vector<TransformScaler*> places = OfferedPlaces();
  if (std::find(places.begin(), places.end(), _place) == places.end()) return nullptr;
  return &_place->object();
}

void KeyboardPlay::ShowMarks() {
  if (targetMark) {
    const engine::SceneObject* target = MarkedTarget();
    if (target)
      FrameFocus(*targetMark, target->GetComponent<engine::RectTransform>()->worldRect());
    else
      targetMark->object().SetActive(false);
  }
  if (cardMark) {
    const CardController* card = CardController::selectedCard;
    // A selected card can be inactive, and then gets no frame.
    if (card && card->object().activeInHierarchy()) {
      FrameFocus(*cardMark, ScreenRectOf(*card));
    } else {
      cardMark->object().SetActive(false);
    }
  }
}

}  // namespace rummy
