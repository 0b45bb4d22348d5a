// The player of an autoplay run: a behaviour on an object that survives scene changes. Every
// frame it looks at the current scene and, once the screen has settled after its last tap,
// makes at most one tap, as a person would: a dialog's button first, then New Game in the
// menu, Play in the game summary, and the local player's turn on the table. When nothing
// changes for STUCK_SECONDS of game time (and of the clock, while a computer turn runs), or
// an exception is logged, the run fails.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/TableDriver.h"
#include "app/autoplay/TurnWatcher.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

namespace rummy {
class GameController;
}

namespace rummy::autoplay {

class AutoplaySession;
struct DialogRule;

class Autoplay : public engine::Behaviour {
 public:
  static constexpr double STUCK_SECONDS = 120;
  // A new scene starts up (the table's first refresh comes after 0.1 s and moves for 0.4 s).
  static constexpr double SCENE_SECONDS = 0.7;
  // A dialog shrinks away or a scene is asked for.
  static constexpr double DIALOG_SECONDS = 0.3;
  // How long the menu is looked at before a new game: long enough to meet the day's offer of
  // free jokers, which comes a second after the menu.
  static constexpr double MENU_SECONDS = 1.6;

  explicit Autoplay(AutoplaySession& session);

 protected:
  void Start() override;
  void Update() override;

 private:
  // What a person would see change: the scene, the dialogs, the game on the table.
  struct Look {
    std::string scene;
    const DialogRule* dialog = nullptr;
    const void* stateObject = nullptr;
    int32_t playerOnTurn = -1;
    bool cardTaken = false;
    std::size_t cardsInHands = 0, cardsInGroups = 0, groups = 0, discarded = 0, stock = 0, rounds = 0;
    int32_t gamesPlayed = 0;
    bool operator==(const Look&) const = default;
  };

  Look LookAtScreen(const DialogRule* dialog, const GameController* table) const;
  void WatchProgress(const DialogRule* dialog, const GameController* table, double now);
  void RecordRounds();
  // The first dialog of DialogRules that is shown, if any; `_dialog` is its object.
  const DialogRule* ShownDialog();
  // False when the dialog's button cannot be tapped.
  bool TapDialogButton(const DialogRule& rule);
  bool TapNamed(const std::string& name);
  void Act(const DialogRule* dialog, GameController* table, double now);
  void Fail(const std::string& reason);

  AutoplaySession& _session;
  const engine::SceneObject* _dialog = nullptr;
  TurnWatcher _watcher;
  TableDriver _driver;
  Look _look;
  double _lookSince = 0;
  // The same moment on the processor's clock: a computer player's search runs beside the
  // frames, which an unpaced run steps as fast as it can, so on a busy machine one search can
  // take many seconds of game time without anything being stuck.
  std::chrono::steady_clock::time_point _lookSinceWall;
  std::optional<core::GameState> _lastState;
  std::string _scene;
  double _nextActionAt = 0;
  double _sceneStartedAt = 0;
  // The local player's round results in the game last handed to the summary: a change is a
  // round that has ended.
  std::vector<int32_t> _summaryRoundPoints;
};

}  // namespace rummy::autoplay
