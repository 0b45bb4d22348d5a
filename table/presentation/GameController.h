// The game table's presentation: it shows the game of its session (TableSession, which owns the
// game, the undo history and the saving), owns the views of the table, and turns every change
// of the game into one table refresh, a single animation
// sequence in which every view moves its cards to their new places, followed by the points
// animation and the round-end check. It ends the local player's turn and shows the computer
// players' turns, which its ComputerTurnDriver plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Tween.h"
#include "rules/GameState.h"
#include "rules/Move.h"
#include "table/views/CardSelection.h"
#include "table/views/CardViews.h"
#include "table/presentation/ComputerTurnDriver.h"
#include "table/points/PointsLabelSchedule.h"
#include "table/points/ScoredCardPointsController.h"
#include "table/views/TablePlay.h"
#include "table/session/TableSession.h"

namespace rummy {

class CardController;
class CardGroupController;
class PlayerCardsController;
class OtherPlayerController;
class CardStockpileController;
class DiscardStapleController;
class DispensedCardsController;
class ScoredCardPointsController;
class AnimatedCounterController;
class GameOverDialogController;
class DialogController;
class TableNotice;

class GameController : public engine::Behaviour, public TablePlay, private ComputerTurnDriver::Table {
 public:
  using GameState = core::GameState;
  using Animation = std::shared_ptr<engine::Tween>;

  // The controller of the running game scene.
  static GameController* instance;

  // Raised when an undo takes back a bonus joker: it goes back where it came from, the reserve.
  engine::Event<> bonusJokerReturned;

  // Views and elements of the scene; a view left unset is skipped by the refresh.
  CardStockpileController* cardStockPile = nullptr;
  DiscardStapleController* discardPile = nullptr;
  PlayerCardsController* playerController = nullptr;
  engine::SceneObject* playerField = nullptr;
  DispensedCardsController* dispensedCardsController = nullptr;
  CardController* cardTemplate = nullptr;
  // The game handed to the scene by the scene that loaded it; played from the start. Without
  // one the table shows a test game.
  std::optional<GameState> handedGame;
  // Element i shows player i + 1.
  std::vector<OtherPlayerController*> otherPlayers;
  GameOverDialogController* gameOverDialogController = nullptr;
  ScoredCardPointsController* earned_points_template = nullptr;
  std::vector<CardGroupController*> cardGroups;
  AnimatedCounterController* scoreCounter = nullptr;
  engine::CanvasGroup* undoButton = nullptr;
  // Asked before leaving the table in a turn with moves: the game is saved at the end of each
  // turn, so leaving takes them back.
  DialogController* leaveQuestion = nullptr;
  // Says over the table why a move is not offered ("The table holds nine groups").
  TableNotice* tableNotice = nullptr;
  float cardAnimationDuration = 0.4f;
  // The pause between the first refresh of the scene and a computer player's first move.
  float computerStartPause = 1.0f;

  GameController();
  ~GameController() override;

  // ---- the game and the table refresh ----
  TableSession& session() { return _session; }
  const TableSession& session() const { return _session; }
  // The game on the table; none once its round has been closed.
  const std::optional<GameState>& game() const override { return _session.game(); }
  CardSelection& selection() override { return _selection; }
  CardViews& cards() override { return _cards; }
  float cardSeconds() const override { return cardAnimationDuration; }
  std::shared_ptr<engine::Sequence> UpdateState();
  // Takes the turn's last move back and shows the game before it.
  void GoBackHistory();
  // ---- operations of the local player ----
  // Every tap, drag and key of the local player ends here as a move. When the local player is
  // on turn and the rules allow it, the session makes the move (the discard ends the turn, see
  // CompletePlayerRound), a card that leaves the hand is no longer selected, and one refresh
  // follows. Otherwise nothing changes and the answer says why.
  core::Refusal Play(const core::Move& move) override;
  // A new group begun on a chosen free place (a card dropped there): shown at that place
  // rather than at the first free one. The game holds its groups as a list, so the place is
  // the table's alone; a table built anew (a resumed game) lays the groups out in list order.
  core::Refusal PlayNewGroupAt(int32_t cardId, CardGroupController& place);
  // A bonus joker into the local player's hand. False, with nothing changed, while there is
  // no game or a computer player is on turn: a joker given then would be lost.
  bool GiveJokerToPlayer();
  // The end of the local player's turn with `cardToDiscard`, which the caller has checked:
  // the game is saved, the card discarded, the undo history emptied, and after the refresh
  // the computer players' turns begin. The full groups stay on the table.
  void CompletePlayerRound(const core::Card& cardToDiscard);
  // The discard pile tapped with the card of the turn taken: when the turn cannot end yet,
  // every group too small to be valid says so.
  void ExplainRefusedDiscard() override;
  // Says why a move of the local player was refused: a group too small to end the turn says
  // so at the group, every other reason over the table.
  void ExplainRefusal(core::Refusal refusal) override;
  // ---- hand sorting: preference "sort", 0 by colour, 1 ascending, other values unsorted ----
  static constexpr const char* SORT_KEY = "sort";
  static int SortType();
  static void SetSortType(int value);
  void ToggleSortType();
  void SortCards();
  // ---- the arranged hand: the melds it holds first, kept as an order until the next sort ----
  // "arrange_hand", 1 while the hand is arranged; the sort control ends it.
  static constexpr const char* ARRANGE_KEY = "arrange_hand";
  static bool HandArranged();
  void ArrangeCards();
  // The hand card `cardId` moved to position `at` of the hand (counted without it), which keeps
  // that order until the next sort; one refresh.
  void PlaceHandCard(int32_t cardId, std::size_t at);
  // The hand stays in the order the player gave it (a sort value that sorts nothing) until
  // the next sort.
  static void KeepHandOrder();
  // ---- the computer players' turns ----
  ComputerTurnDriver& computerTurns() { return _computerTurns; }
  const ComputerTurnDriver& computerTurns() const { return _computerTurns; }
  void ExecuteDelayed(std::function<void()> action, float delay);
  // Leaves for the main menu; the bonus jokers of an unfinished turn go back to the reserve.
  void ShowMainMenu();
  // The menu control and Escape: asks first when the local player's turn has moves to lose,
  // otherwise leaves at once. Escape while the question is open closes it.
  void RequestLeave();
  void OnEscape();
  void CancelLeave();
  bool leaveQuestionOpen() const { return _leaveQuestionOpen; }
  // ---- points and round end ----
  Animation AnimateEarnedPoints(const std::vector<core::EarnedPoints>& earnedPoints);
  std::shared_ptr<engine::Sequence> AnimateRoundEndPoints(const std::vector<int32_t>& points);
  // The round-end handling after every refresh: when a player has gone out, the round is
  // closed and recorded, the round-end dialog shown and the game summary follows.
  void CheckGameOver();
  // The cards left in the computer players' hands, face up under their panels.
  std::shared_ptr<engine::Sequence> RevealHands(int32_t roundWinner);

  // True while the local player may act on the table: a game, and the local player on turn.
  bool AcceptsJoker() const { return _session.AcceptsJoker(); }

 protected:
  void Start() override;
  void Update() override;
  // Closing the window mid-turn loses the turn, as leaving does, but not its bonus jokers.
  void OnApplicationQuit() override;
  // The views may go after the controller when the scene goes: they no longer reach it.
  void OnDestroy() override;

 private:
  // Sends a label off at its booked time, unseen until then; returns its flight.
  std::shared_ptr<engine::Sequence> FlyPointsLabel(ScoredCardPointsController& label, const core::EarnedPoints& points,
                                                   engine::Vector3 target, float earliest);
  // The turn is lost with the scene or the run: the bonus jokers given in it go back to the
  // reserve instead of being lost with it.
  void ReturnBonusJokersOfTheTurn();
  engine::Routine StartUp();
  // What the computer-turn driver asks of the table (and game() above).
  void ComputerTurnsBegin() override { ClearMoveMarks(); }
  std::optional<DealPosition> NextShuffles() const override { return _session.NextShuffles(); }
  void ComputerTurnSearched(int32_t seat, record::Player player, const ComputerTurn& turn,
                            std::vector<core::CardOrder> shuffles) override;
  std::shared_ptr<engine::Sequence> ShowComputerStep(GameState state, std::optional<core::Move> move) override;
  void ComputerTurnShown(const GameState& before) override { MarkComputerMoves(before); }
  void ComputerTurnsEnded() override;
  void LayoutViews(engine::Sequence& sequence);
  void AssignGroupsToViews();
  // A new window size lays the table out again; a selected card is selected again afterwards.
  void RefreshForNewSize();
  void SelectAgain(int32_t cardId);
  // The marks of the computer players' moves (GameControllerMarks.cpp): cleared when their
  // turns begin, set after each of their turns, fading once the local player is on turn.
  void ClearMoveMarks();
  void MarkComputerMoves(const GameState& before);
  void FadeMoveMarks();
  // A card selected while the table holds its most groups: no new group can be started.
  void ExplainGroupLimit(const core::Card& card);

  TableSession _session;
  PointsLabelSchedule _pointsLabels{ScoredCardPointsController::FLIGHT_DURATION};
  CardViews _cards;
  CardSelection _selection;
  ComputerTurnDriver _computerTurns{*this, *this};
  // The window size of the last refresh: a new size lays the table out again.
  int _layoutWidth = 0, _layoutHeight = 0;
  bool _leaveQuestionOpen = false;
  // The card to select again when the refreshes for a new window size have finished, and the
  // count of refreshes, by which a later refresh is told apart.
  std::optional<int32_t> _reselectCardId;
  // The groups that the local player started in this scene, and the jokers that computer
  // players took from them during their turns, by group id and player, to point out.
  std::vector<int32_t> _groupsOfLocalPlayer;
  std::vector<std::pair<int32_t, int32_t>> _takenJokers;
  // The free place chosen for the group that the move being played begins.
  CardGroupController* _newGroupPlace = nullptr;
  uint64_t _refreshes = 0;
};

}  // namespace rummy
