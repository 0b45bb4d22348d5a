/*
 * Drives a run frame by frame. Each Update first records a newly closed round and lets the turn
 * watcher see the table, then checks for progress, and only after that may Act choose a tap.
 * `_nextActionAt` is the shared brake: a successful tap or a scene change moves it ahead, and Act
 * is not reached before that time. The session holds the outcome, and once it is over Update does
 * nothing.
 */
#include "app/autoplay/Autoplay.h"

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/DialogRules.h"
#include "app/autoplay/ScreenTaps.h"
#include "app/sim/StateJson.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/presentation/GameController.h"

namespace rummy::autoplay {

using core::GameState;

// The watcher's callback keeps a reference to the session, so the session must outlive this
// behaviour. The driver is built from `_watcher`, which therefore has to stay declared before
// `_driver`.
Autoplay::Autoplay(AutoplaySession& session)
    : _session(session),
      _watcher([&session](const sim::TurnPlace& place, const GameState& state) { session.TraceState(place, state); }),
      _driver(_watcher) {}

void Autoplay::Start() {
  _lookSince = engine::Time::time();
  _lookSinceWall = std::chrono::steady_clock::now();
}

void Autoplay::Update() {
  if (_session.over()) return;
  engine::World& world = engine::World::Current();
  const double now = world.time();
  world.KeepAwake();  // it watches the clock and the table every frame, as a player's eyes would
  if (_session.log().exceptions() > 0) {
    Fail("an exception was logged: " + _session.log().firstException());
    return;
  }
  GameController* table = GameController::instance;
  // Comes before Observe, because a closed round can raise gamesPlayed(), which Observe is given.
  RecordRounds();
  _watcher.Observe({table, table && table->game() ? &*table->game() : nullptr, table && table->computerTurns().running(),
                    table && table->session().lastMove() ? &*table->session().lastMove() : nullptr},
                   _session.gamesPlayed());
  const DialogRule* dialog = ShownDialog();
  WatchProgress(dialog, table, now);
  if (_session.over()) return;
  if (world.sceneName() != _scene) {
    _scene = world.sceneName();
    _sceneStartedAt = now;
    _nextActionAt = now + SCENE_SECONDS;
  }
  if (now < _nextActionAt) return;
  Act(dialog, table, now);
}

void Autoplay::Act(const DialogRule* dialog, GameController* table, double now) {
  // A dialog stands in the way of what lies under it; one that lies under the scene's own
  // controls (its button cannot be reached) does not.
  if (dialog && TapDialogButton(*dialog)) return;
  if (_scene == SceneLoader::MAIN_MENU_SCENE) {
    if (_session.gamesPlayed() >= _session.options().games) {
      // The outcome is set before the loop is asked to quit: ExitCode treats a run still marked
      // Running as stopped early and returns 1.
      _session.Finish();
      engine::World::Current().Quit();
      return;
    }
    if (now < _sceneStartedAt + MENU_SECONDS) return;
    if (TapNamed("New game button")) _nextActionAt = now + DIALOG_SECONDS;
  } else if (_scene == SceneLoader::GAME_STATS_SCENE) {
    if (TapNamed("Play button")) _nextActionAt = now + DIALOG_SECONDS;
  } else if (_scene == SceneLoader::GAME_SCENE) {
    if (!table) return;
    switch (_driver.Act(*table, now)) {
      case TableDriver::Action::SelectedCard: _nextActionAt = now + TableDriver::SELECT_SECONDS; break;
      case TableDriver::Action::ChangedTable: _nextActionAt = now + TableDriver::TABLE_SECONDS; break;
      // `_nextActionAt` stays in the past, so the driver is asked again in the next frame.
      case TableDriver::Action::None: break;
    }
  } else {
    // Any other scene (the score board) has nothing for the run: back, as a person would.
    engine::World::Current().input().KeyDown(engine::Key::Escape);
    _nextActionAt = now + SCENE_SECONDS;
  }
}

// The order of DialogRules decides which dialog wins when several are offered. The returned
// pointer is kept in `_look` and read in later frames, so the rules must outlive this call.
const DialogRule* Autoplay::ShownDialog() {
  for (const DialogRule& rule : DialogRules())
    if (const engine::SceneObject* dialog = FindOffered(rule.dialog)) {
      _dialog = dialog;
      return &rule;
    }
  _dialog = nullptr;
  return nullptr;
}

bool Autoplay::TapDialogButton(const DialogRule& rule) {
  const engine::SceneObject* button = FindOfferedChild(*_dialog, rule.button);
  if (!button || !TapElement(*button)) return false;
  _nextActionAt = engine::Time::time() + DIALOG_SECONDS;
  return true;
}

bool Autoplay::TapNamed(const std::string& name) {
  const engine::SceneObject* element = FindOffered(name);
  return element && TapElement(*element);
}

namespace {

// The game as its last round closed it: on the table from the round's end on, then in the
// summary that shows it.
const GameState* ClosedGame() {
  if (const GameController* table = GameController::instance; table && table->session().closedGame()) return &*table->session().closedGame();
  const engine::World& world = engine::World::Current();
  if (world.sceneName() != SceneLoader::GAME_STATS_SCENE) return nullptr;
  const GameHandOver* shown = GameHandOver::Of(world);
  return shown ? &shown->game : nullptr;
}

}  // namespace

void Autoplay::RecordRounds() {
  const GameState* shown = ClosedGame();
  // The same closed game is seen for many frames, so a round counts only when the list of results
  // differs: with [] stored, [12] is recorded, the next frame finds [12] again and returns, and
  // [12, 30] is recorded as the next round.
  if (!shown || shown->players[0].roundPoints == _summaryRoundPoints) return;
  _summaryRoundPoints = shown->players[0].roundPoints;
  _session.RecordRound(*shown);
}

Autoplay::Look Autoplay::LookAtScreen(const DialogRule* dialog, const GameController* table) const {
  Look look;
  look.scene = engine::World::Current().sceneName();
  look.dialog = dialog;
  look.gamesPlayed = _session.gamesPlayed();
  if (!table || !table->game()) return look;
  const GameState& state = *table->game();
  // Only compared, never read through: a state with new storage for its players counts as a change
  // even when the counts below are equal.
  look.stateObject = state.players.data();
  look.playerOnTurn = state.playerOnTurn;
  look.cardTaken = state.currentPlayerHasCardTaken;
  for (const auto& player : state.players) look.cardsInHands += player.cards.size();
  for (const auto& group : state.groups) look.cardsInGroups += group.cards.size();
  look.groups = state.groups.size();
  look.discarded = state.discardedCards.size();
  look.stock = state.cardStock.size();
  look.rounds = state.players[0].roundPoints.size();
  return look;
}

void Autoplay::WatchProgress(const DialogRule* dialog, const GameController* table, double now) {
  Look look = LookAtScreen(dialog, table);
  if (!(look == _look)) {
    _look = std::move(look);
    _lookSince = now;
    _lookSinceWall = std::chrono::steady_clock::now();
    // Copied only when the look changes, and kept when the table goes away, so a failure in the
    // menu can still report the last game.
    if (table && table->game()) _lastState = *table->game();
    return;
  }
  if (now - _lookSince < STUCK_SECONDS) return;
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - _lookSinceWall;
  // With the last change at 300 s of game time, the check above passes until 420 s. If a computer
  // turn is running then and only 8 s have gone by on the real clock, the run goes on.
  if (table && table->computerTurns().running() && waited.count() < STUCK_SECONDS) return;
  Fail("nothing has changed for " + std::to_string(static_cast<int>(STUCK_SECONDS)) + " s of game time");
}

// The report uses `_look` and `_lastState` as last stored, so after a logged exception they can be
// older than the screen. A session that is already over ignores the call, and the first reason
// stands.
void Autoplay::Fail(const std::string& reason) {
  std::string details = "scene: " + engine::World::Current().sceneName() + "\n";
  if (_look.dialog) details += "dialog: " + std::string(_look.dialog->dialog) + "\n";
  details += "seed: " + std::to_string(_session.seed()) + "\n";
  details += "games played: " + std::to_string(_session.gamesPlayed()) + "\n";
  details += "local player: " + _driver.Intent() + "\n";
  details += "last state: " + (_lastState ? sim::StateJson(*_lastState).dump() : std::string("none")) + "\n";
  details += "latest log lines:\n";
  for (const std::string& line : _session.log().recentLines()) details += "  " + line + "\n";
  _session.Fail(reason, details);
  engine::World::Current().Quit();
}

}  // namespace rummy::autoplay
