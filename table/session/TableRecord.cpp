/*
 * Passes each step of a game on to one optional recorder; without it the calls change nothing and
 * NextShuffles gives none. Open fills it from the stored record, the calls during play add to it,
 * and Store writes it out and drops it once the record has an end.
 */
#include "table/session/TableRecord.h"

#include "menus/scenes/GameRecordStore.h"
#include "record/ServerDeal.h"

namespace rummy {

void TableRecord::Open(const core::GameState& game) {
  // Emptied first, so that a game without a stored record does not write on into the previous
  // game's.
  _recorder.reset();
  if (auto stored = GameRecordStore::LoadFor(game)) _recorder.emplace(std::move(*stored));
}

std::optional<DealPosition> TableRecord::NextShuffles() const {
  if (!_recorder || !_recorder->record().deal) return std::nullopt;
  return DealPosition{*_recorder->record().deal, record::ShufflesMade(_recorder->record())};
}

void TableRecord::LocalStep(const core::Move& move, std::vector<core::CardOrder> shuffles) {
  if (_recorder) _recorder->PersonStep(0, move, std::move(shuffles));
}

void TableRecord::LocalUndo() {
  if (_recorder) _recorder->PersonUndo();
}

void TableRecord::ComputerTurn(int32_t seat, record::Player player, const std::vector<core::Move>& moves,
                               std::vector<core::CardOrder> shuffles) {
  if (_recorder) _recorder->ComputerTurn(seat, player, false, moves, std::move(shuffles));
}

void TableRecord::RoundClosed(const core::GameState& game, std::vector<core::CardOrder> shuffles) {
  if (_recorder) _recorder->RoundClosed(game, std::move(shuffles));
}

void TableRecord::Store() {
  if (!_recorder) return;
  if (_recorder->record().end) {
    GameRecordStore::Finish(_recorder->record());
    _recorder.reset();
  } else {
    GameRecordStore::Save(_recorder->record());
  }
}

}  // namespace rummy
