/*
 * Connects the game session with everything seen on the table. Moves of the local player enter
 * through Play, computer steps through ShowComputerStep; both change the session first and then
 * call UpdateState, which lays out the whole table anew. The sequence it returns runs the views'
 * animations together, then shows the earned points and checks for the end of the game. Callers
 * hang follow-up work on that sequence, such as starting the computer players or selecting a card
 * again, so it begins only when the table has come to rest.
 */
#include "table/presentation/GameController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ads/AdMediator.h"
#include "ai/Melds.h"
#include "core/Log.h"
#include "helpers/threading/TimedExecution.h"
#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/views/CardStockpileController.h"
#include "table/views/DiscardStapleController.h"
#include "table/views/DispensedCardsController.h"
#include "table/views/OtherPlayerController.h"
#include "table/views/PlayerCardsController.h"
#include "table/points/ScoredCardPointsController.h"
#include "table/views/TableNotice.h"

namespace rummy {

// The controller constructed last.
GameController* GameController::instance = nullptr;

namespace {

constexpr float kControlFadeSeconds = 0.25f;

// A view with nothing to animate may return none. All animations start at 0, so they run side by
// side.
void InsertAtStart(engine::Sequence& sequence, const GameController::Animation& animation) {
  if (animation) sequence.Insert(0, animation);
}

}  // namespace

GameController::GameController() { instance = this; }

// A newer controller may have registered itself before this one goes; its entry must stay.
GameController::~GameController() {
  if (instance == this) instance = nullptr;
}

// The session is opened first, since StartUp and the views work from its game.
void GameController::Start() {
  if (earned_points_template) earned_points_template->object().SetActive(false);
  _session.Open(handedGame);
  // Before the views start: they listen to the selection from their start on.
  if (cardTemplate) cardTemplate->selection = &_selection;
  _cards.Open(cardTemplate, object(), cardStockPile ? &cardStockPile->object() : nullptr);
  _selection.selected.AddListener([this](const core::Card& card) { ExplainGroupLimit(card); });
  StartCoroutine(StartUp());
}

// The game is looked up again after the second pause because it may have closed meanwhile. Seat 0
// is the local player; a game handed over with another seat on turn goes on with the computer
// players.
engine::Routine GameController::StartUp() {
  co_await engine::WaitForSeconds(0.1);
  UpdateState();
  co_await engine::WaitForSeconds(computerStartPause);
  if (game() && game()->playerOnTurn != 0) _computerTurns.Start();
}

void GameController::Update() {
  // Cards live in the world and the areas on the canvas: a new window size moves the areas,
  // so the cards are laid out again.
  const engine::World& world = engine::World::Current();
  // A width of 0 means that no layout has been made yet, so there is nothing to renew.
  if (_layoutWidth == 0 || !game()) return;
  if (world.screenWidth() != _layoutWidth || world.screenHeight() != _layoutHeight) RefreshForNewSize();
}

void GameController::RefreshForNewSize() {
  // A second size change can come before the first refresh has selected the card again. Then no
  // card is selected, and the id still waiting in _reselectCardId is carried on.
  const std::optional<int32_t> keep =
      _selection.card() ? std::optional(_selection.card()->card.id) : _reselectCardId;
  auto refresh = UpdateState();
  // Set only after UpdateState, which clears it.
  _reselectCardId = keep;
  if (!refresh || !keep) return;
  // The number is captured after UpdateState has raised it. If this refresh is number 7 and
  // another one starts before it ends, the count is 8 and this callback does nothing; the later
  // refresh takes care of the selection.
  refresh->AppendCallback([this, refreshes = _refreshes, id = *keep] {
    if (refreshes == _refreshes) SelectAgain(id);
  });
}

void GameController::SelectAgain(int32_t cardId) {
  _reselectCardId.reset();
  // While the refresh ran, the turn may have ended or the player may have picked another card;
  // that choice is not overridden.
  if (!LocalPlayerOnTurn() || !game()->currentPlayerHasCardTaken || _selection.card()) return;
  const auto& hand = game()->players[0].cards;
  if (std::none_of(hand.begin(), hand.end(), [cardId](const core::Card& card) { return card.id == cardId; })) return;
  _cards.ById(cardId).TriggerSelect(true);
}

// Returns null without a game, so callers test the result before appending to it. The steps before
// the layout change the model and the cards at once; only what goes into the sequence waits for
// the animations.
std::shared_ptr<engine::Sequence> GameController::UpdateState() {
  if (!game()) return nullptr;
  ++_refreshes;
  // A refresh for any other reason drops a pending reselection; RefreshForNewSize puts its own
  // back afterwards.
  _reselectCardId.reset();
  const bool hasHistory = _session.historySize() > 0;
  if (undoButton) {
    undoButton->interactable = hasHistory;
    engine::Tweens::Fade(*undoButton, hasHistory ? 1.0f : 0.0f, kControlFadeSeconds);
  }
  if (_selection.card()) _selection.card()->TriggerSelect(true);
  if (playerField)
    engine::Tweens::ScaleY(*playerField, game()->playerOnTurn == 0 ? 1.0f : 0.0f, kControlFadeSeconds);
  // The hand is sorted in the model itself, before the views read it.
  SortCards();
  auto sequence = engine::Tweens::NewSequence();
  _session.game()->CheckCardConsistence();
  // All cards are hidden first, so a card that no view shows in this refresh does not linger at
  // its old place.
  for (auto& [id, card] : _cards.all()) card->object().SetActive(false);
  if (scoreCounter) scoreCounter->targetValue = game()->players[0].points;
  _layoutWidth = engine::World::Current().screenWidth();
  _layoutHeight = engine::World::Current().screenHeight();

  LayoutViews(*sequence);
  // Group ids are settled before the group views update, so a group just begun already has its
  // view in this refresh.
  AssignGroupsToViews();
  const TableRefresh refresh{*game(), _cards, cardAnimationDuration};
  for (CardGroupController* group : cardGroups) InsertAtStart(*sequence, group->UpdateState(refresh));

  sequence->AppendCallback([this] {
    // The round can be closed while the animations run.
    if (!game()) return;
    AnimateEarnedPoints(game()->earnedPoints);
    // Cleared once shown, or the next refresh would show the same points again.
    _session.game()->earnedPoints = {};
  });
  sequence->AppendCallback([this] { CheckGameOver(); });
  return sequence;
}

void GameController::LayoutViews(engine::Sequence& sequence) {
  const TableRefresh refresh{*game(), _cards, cardAnimationDuration};
  if (cardStockPile) InsertAtStart(sequence, cardStockPile->UpdateState(refresh));
  if (discardPile) InsertAtStart(sequence, discardPile->UpdateState(refresh));
  if (playerController) InsertAtStart(sequence, playerController->UpdateState(refresh));
  if (dispensedCardsController) InsertAtStart(sequence, dispensedCardsController->UpdateState(refresh));
  for (OtherPlayerController* other : otherPlayers) InsertAtStart(sequence, other->UpdateState(refresh));
}

// Gives each group on the table a view and leaves existing pairs alone, so groups do not jump
// about. With groups 3, 5 and 8 and views holding 3 and 5, only 8 is left over; it goes to the
// chosen place if that is free, otherwise to the first view with an id of 0 or less.
void GameController::AssignGroupsToViews() {
  std::vector<int32_t> unassigned;
  for (const core::CardGroup& group : game()->groups) unassigned.push_back(group.id);
  for (const CardGroupController* view : cardGroups) {
    auto shown = std::find(unassigned.begin(), unassigned.end(), view->cardGroupId);
    if (shown != unassigned.end()) unassigned.erase(shown);
  }
  for (int32_t id : unassigned) {
    // Only the group just begun is unassigned when a place was chosen for it.
    if (_newGroupPlace && _newGroupPlace->cardGroupId <= 0) {
      // The exchange uses the place up, so a further unassigned group cannot claim it.
      std::exchange(_newGroupPlace, nullptr)->cardGroupId = id;
      continue;
    }
    auto free = std::find_if(cardGroups.begin(), cardGroups.end(),
                             [](const CardGroupController* view) { return view->cardGroupId <= 0; });
    // Stops here instead of leaving a group in the game that the table does not show.
    if (free == cardGroups.end())
      throw std::runtime_error("No free card group view for group " + std::to_string(id));
    (*free)->cardGroupId = id;
  }
}

// A bonus joker comes from outside the round, so listeners are told when undoing gives it back.
void GameController::GoBackHistory() {
  if (!LocalPlayerOnTurn()) return;
  if (_session.Undo() == TableSession::Undone::BonusJoker) bonusJokerReturned.Invoke();
  UpdateState();
}

// A refused move returns before the selection, the session or the table is touched.
core::Refusal GameController::Play(const core::Move& move) {
  if (const core::Refusal refusal = _session.Check(move); refusal != core::Refusal::None) return refusal;
  // These moves take the card out of the hand, so the selection is released while the card is
  // still there.
  if ((move.IsLayOut() || move.IsDiscard()) && _selection.card())
    _selection.card()->TriggerSelect(false);
  // A discard ends the turn and goes through CompletePlayerRound instead of _session.Play; that
  // path refreshes the table itself.
  if (move.IsDiscard()) {
    const auto& hand = game()->CurrentPlayer().cards;
    CompletePlayerRound(*std::find_if(hand.begin(), hand.end(), [&](const core::Card& c) { return c.id == move.cardId; }));
    return core::Refusal::None;
  }
  _session.Play(move);
  // Relies on the session adding a new group at the end of the list.
  if (move.kind == core::Move::Kind::NewGroup) _groupsOfLocalPlayer.push_back(game()->groups.back().id);
  UpdateState();
  return core::Refusal::None;
}

// The place is needed only during Play, whose UpdateState assigns the views before it returns.
// Clearing it afterwards keeps a refused move from leaving a place behind for a later group.
core::Refusal GameController::PlayNewGroupAt(int32_t cardId, CardGroupController& place) {
  _newGroupPlace = &place;
  const core::Refusal refusal = Play(core::Move::NewGroup(cardId));
  _newGroupPlace = nullptr;
  return refusal;
}

bool GameController::GiveJokerToPlayer() {
  if (Play(core::Move::BonusJoker()) == core::Refusal::None) return true;
  zolb::core::Log::Info("Bonus joker refused: the local player is not on turn");
  return false;
}

void GameController::CompletePlayerRound(const core::Card& cardToDiscard) {
  if (!game()) return;
  zolb::AdMediator::AdMediator::FetchAsyncInterstitials();
  _session.EndTurn(cardToDiscard);
  // The computer players wait until the discard has been shown, and do not start if it ended the
  // round.
  if (auto refresh = UpdateState()) {
    refresh->AppendCallback([this] {
      if (game() && !game()->IsRoundOver()) _computerTurns.Start();
    });
  }
}

void GameController::ComputerTurnSearched(int32_t seat, record::Player player, const ComputerTurn& turn,
                                          std::vector<core::CardOrder> shuffles) {
  _session.ComputerTurnSearched(seat, player, turn.moves, std::move(shuffles));
}

// The driver waits for the returned sequence before it shows the next state.
std::shared_ptr<engine::Sequence> GameController::ShowComputerStep(GameState state, std::optional<core::Move> move) {
  _session.ComputerStep(std::move(state), std::move(move));
  return UpdateState();
}

// The driver calls this with the local player on turn or the round over, so this save never holds
// a computer turn shown halfway.
void GameController::ComputerTurnsEnded() {
  _session.Save();
  FadeMoveMarks();
}

// Tries a discard of the first hand card without playing it, just to learn the reason for refusal.
// The groups explain themselves only if an incomplete group is that reason.
void GameController::ExplainRefusedDiscard() {
  if (!LocalPlayerOnTurn() || game()->players[0].cards.empty()) return;
  const core::Move discard = core::Move::Discard(game()->players[0].cards.front().id);
  if (discard.CanApply(*game()) != core::Refusal::CompleteGroupFirst) return;
  for (CardGroupController* group : cardGroups) group->ExplainIncompleteGroup();
}

void GameController::ExplainRefusal(core::Refusal refusal) {
  if (refusal == core::Refusal::None) return;
  if (refusal == core::Refusal::CompleteGroupFirst) {
    ExplainRefusedDiscard();
    return;
  }
  if (tableNotice) tableNotice->Show(I18nText::GetI18nString(std::string(core::RefusalKey(refusal))));
}

// Runs when a card is selected, so the player learns of the limit before trying to lay the card
// out; the selection itself is not prevented.
void GameController::ExplainGroupLimit(const core::Card& card) {
  if (!game()) return;
  constexpr core::Refusal kLimit = core::Refusal::TableHoldsNineGroups;
  if (core::Move::NewGroup(card.id).CanApply(*game()) == kLimit) ExplainRefusal(kLimit);
}

int GameController::SortType() { return engine::PlayerPrefs::GetInt(SORT_KEY, 0); }

void GameController::SetSortType(int value) { engine::PlayerPrefs::SetInt(SORT_KEY, value); }

void GameController::ToggleSortType() {
  // A hand marked as arranged takes precedence in SortCards, so the mark must go or the new order
  // would not show.
  engine::PlayerPrefs::SetInt(ARRANGE_KEY, 0);
  // Switches between 0 and 1; from the unsorted 2 it goes to (2 + 1) % 2 = 1, the ascending order.
  SetSortType((SortType() + 1) % 2);
  UpdateState();
}

void GameController::SortCards() {
  if (!game()) return;
  std::vector<core::Card>& hand = _session.game()->players[0].cards;
  // The arranged order wins over the sort type, which stays stored for later.
  if (HandArranged()) {
    hand = ArrangedHand(hand);
    return;
  }
  switch (SortType()) {
    case 0: GameState::GroupCardsByColor(hand); break;
    case 1: GameState::OrderCardsAskending(hand); break;
    default: break;
  }
}

bool GameController::HandArranged() { return engine::PlayerPrefs::GetInt(ARRANGE_KEY, 0) == 1; }

void GameController::ArrangeCards() {
  engine::PlayerPrefs::SetInt(ARRANGE_KEY, 1);
  UpdateState();
}

// The index counts positions after the card has been taken out: in A B C D, moving A to 2 leaves B
// C D and gives B C A D. An index past the end puts the card last.
void GameController::PlaceHandCard(int32_t cardId, std::size_t at) {
  if (!game()) return;
  std::vector<core::Card>& hand = _session.game()->players[0].cards;
  const auto from = std::find_if(hand.begin(), hand.end(), [cardId](const core::Card& c) { return c.id == cardId; });
  if (from == hand.end()) return;
  // Copied first, because erasing invalidates the iterator.
  const core::Card moved = *from;
  hand.erase(from);
  hand.insert(hand.begin() + static_cast<std::ptrdiff_t>(std::min(at, hand.size())), moved);
  // Must come before UpdateState, whose SortCards would otherwise undo the placement.
  KeepHandOrder();
  UpdateState();
}

void GameController::KeepHandOrder() {
  engine::PlayerPrefs::SetInt(ARRANGE_KEY, 0);
  // SortCards has no case for 2, so the hand keeps its order through later refreshes.
  constexpr int kUnsorted = 2;
  SetSortType(kUnsorted);
}

// The leading :: picks the free function; without it the method would find itself.
void GameController::ExecuteDelayed(std::function<void()> action, float delay) {
  ::ExecuteDelayed(*this, std::move(action), delay);
}

// AbandonTurn returns how many bonus jokers to give back; listeners get one call for each.
void GameController::ReturnBonusJokersOfTheTurn() {
  for (std::size_t i = _session.AbandonTurn(); i > 0; --i) bonusJokerReturned.Invoke();
}

void GameController::ShowMainMenu() {
  ReturnBonusJokersOfTheTurn();
  SceneLoader::LoadMainMenuScene();
}

// Quitting does not pass through ShowMainMenu, so the jokers are returned here as well.
void GameController::OnApplicationQuit() { ReturnBonusJokersOfTheTurn(); }

// These views hold a plain pointer to the table and may be destroyed after it.
void GameController::OnDestroy() {
  if (cardStockPile) cardStockPile->table = nullptr;
  if (discardPile) discardPile->table = nullptr;
  if (playerController) playerController->table = nullptr;
  for (CardGroupController* group : cardGroups) group->table = nullptr;
}

void GameController::RequestLeave() {
  // The question is asked only when the local player has moves in the current history; otherwise
  // leaving is immediate, as it is without a dialog.
  if (!LocalPlayerOnTurn() || _session.historySize() == 0 || !leaveQuestion) {
    ShowMainMenu();
    return;
  }
  // A repeated request while the question is open changes nothing.
  if (_leaveQuestionOpen) return;
  _leaveQuestionOpen = true;
  leaveQuestion->Show();
}

void GameController::CancelLeave() {
  if (!_leaveQuestionOpen) return;
  _leaveQuestionOpen = false;
  if (leaveQuestion) leaveQuestion->Hide();
}

// A second press closes the question again, so pressing twice does not leave the table.
void GameController::OnEscape() {
  if (_leaveQuestionOpen)
    CancelLeave();
  else
    RequestLeave();
}

}  // namespace rummy
