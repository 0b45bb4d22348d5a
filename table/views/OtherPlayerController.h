// The panel of one computer player: avatar, number of hand cards and the points of the round.
// The player's cards are never shown face up: cards entering the hand fly face down to the
// panel and disappear there, cards leaving it fly out from the panel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "menus/records/AvatarImages.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"
#include "table/views/ICardLayout.h"
#include "table/views/TablePlay.h"

namespace rummy {

class AnimatedCounterController;

class OtherPlayerController : public engine::Behaviour, public ICardLayout {
 public:
  std::shared_ptr<rummy::AvatarImages> AvatarImages;
  engine::Image* avatarImage = nullptr;
  // 1 to 3.
  int32_t playerIndex = 1;
  engine::Text* cardCount = nullptr;
  AnimatedCounterController* scorePoints = nullptr;

  // Hidden, with none as the result, when the game has no player of this index.
  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
  std::shared_ptr<engine::Tween> LayoutCards(const std::vector<CardController*>& cards, float seconds) override;
  // At the round's end: the cards left in the player's hand fly out face up into a row under
  // the panel, where they stay, since their values are what the player who went out gains.
  // The row lies on `places` (the groups' places, in world units) and covers nothing of
  // `covered` (the group cards, the rows laid before): as high as it can under the panel,
  // lower down where it must, and where a long group leaves no room under the panel, beside
  // it at the nearest place that has room. Its rectangle is added to `covered`.
  std::shared_ptr<engine::Tween> RevealCards(const std::vector<CardController*>& cards,
                                             std::vector<engine::Rect>& covered, const engine::Rect& places,
                                             float seconds);
  // After the round is closed: the counter runs to the player's recorded round score, which for
  // the player who went out holds the cards left in the other hands as well.
  void ShowRoundScore(const core::GameState& closedState);

 protected:
  void OnEnable() override;
};

}  // namespace rummy
