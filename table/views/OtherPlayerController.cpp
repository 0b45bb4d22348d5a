#include "table/views/OtherPlayerController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/CardController.h"
#include "table/views/CardViews.h"

namespace rummy {

namespace {

// World units within which a card counts as resting at the panel.
constexpr float kAtPanel = 0.01f;

// The highest top, at `top` or lower, at which a row of `size` whose left edge is at `left`
// overlaps none of `covered`, `gap` apart from what it passes; none when the row would reach
// below `lowest`.
std::optional<float> ClearRowTop(float left, engine::Vector2 size, float top, const std::vector<engine::Rect>& covered,
                                 float lowest, float gap) {
  // The top only ever moves down, so this ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (const engine::Rect& r : covered)
      if (r.x < left + size.x && r.xMax() > left && r.y < top && r.yMax() > top - size.y) {
        top = r.y - gap;
        moved = true;
      }
  }
  if (top - size.y < lowest) return std::nullopt;
  return top;
}

// The cards of a revealed hand in `lines` lines of at most `perLine` cards, each card
// overlapping its left neighbour but for the corner with its value, each line lying over the
// lower half of the line above.
struct RevealedRows {
  std::size_t perLine = 1;
  float step = 0, lineStep = 0;
  engine::Vector2 size;

  RevealedRows(std::size_t cards, std::size_t lines, engine::Vector2 card, float panelWidth) {
    perLine = (cards + lines - 1) / lines;
    const float n = static_cast<float>(perLine);
    // Within the panel's width where possible.
    step = perLine > 1 ? std::min(card.x * 0.75f, std::max(card.x * 0.45f, (panelWidth - card.x) / (n - 1))) : 0;
    lineStep = card.y * 0.5f;
    size = {card.x + step * (n - 1), card.y + lineStep * static_cast<float>((cards + perLine - 1) / perLine - 1)};
  }
};

// Where a revealed hand goes under a panel whose left edge is at `left`: straight under it in
// one line if there is room anywhere down to the bottom of `places`, else in two or three;
// failing that at the nearest left edge beside it, `pitch` apart and kept on the places, that
// has room. The result is the rows and their left edge and top; none when no place has room.
std::optional<std::pair<RevealedRows, engine::Vector2>> ClearRowsPlace(std::size_t cards, engine::Vector2 card,
                                                                       const engine::Rect& panel, float gap,
                                                                       const std::vector<engine::Rect>& covered,
                                                                       const engine::Rect& places) {
  for (float shift = 0; shift <= places.width; shift += card.x)
    for (std::size_t lines = 1; lines <= 3; ++lines) {
      const RevealedRows rows(cards, lines, card, panel.width);
      const float lastLeft = std::max(places.x, places.xMax() - rows.size.x);
      for (const float candidate : {panel.x - shift, panel.x + shift}) {
        const float x = std::clamp(candidate, places.x, lastLeft);
        if (const auto top = ClearRowTop(x, rows.size, panel.y - gap, covered, places.y, gap))
          return std::pair{rows, engine::Vector2{x, *top}};
      }
    }
  return std::nullopt;
}
}  // namespace

void OtherPlayerController::OnEnable() {
  if (avatarImage && AvatarImages) avatarImage->sprite = AvatarImages->Get(playerIndex);
}

std::shared_ptr<engine::Tween> OtherPlayerController::UpdateState(const TableRefresh& refresh) {
  const core::GameState& gameState = refresh.state;
  if (playerIndex >= static_cast<int32_t>(gameState.players.size())) {
    object().SetActive(false);
    return nullptr;
  }
  const core::Player& player = gameState.players[static_cast<std::size_t>(playerIndex)];
  if (scorePoints) scorePoints->targetValue = player.points;
  object().SetActive(true);
  if (cardCount) cardCount->text = std::to_string(player.cards.size());
  return LayoutCards(refresh.cards.Show(player.cards), refresh.cardSeconds);
}

void OtherPlayerController::ShowRoundScore(const core::GameState& closedState) {
  if (!scorePoints || playerIndex >= static_cast<int32_t>(closedState.players.size())) return;
  const auto& results = closedState.players[static_cast<std::size_t>(playerIndex)].roundPoints;
  if (!results.empty()) scorePoints->targetValue = results.back();
}

std::shared_ptr<engine::Tween> OtherPlayerController::LayoutCards(const std::vector<CardController*>& cards,
                                                                  float seconds) {
  const engine::Vector3 screen = object().GetComponent<engine::RectTransform>()->position();
  const engine::Vector3 panel = engine::Camera::main()->ScreenToWorldPoint(screen);
  auto sequence = engine::Tweens::NewSequence();
  for (CardController* card : cards) {
    // A card that has arrived in an earlier refresh stays hidden at the panel: the hand is
    // not shown again on every refresh, over the card count and the points.
    const engine::Vector3 at = card->object().position();
    if (!card->showForeside && std::abs(at.x - panel.x) < kAtPanel && std::abs(at.y - panel.y) < kAtPanel) {
      card->object().SetActive(false);
      continue;
    }
    card->showForeside = false;
    auto move = card->AnimateTransform({panel.x, panel.y, card->object().position().z}, card->object().localScale,
                                       seconds);
    card->object().SetActive(true);
    move->OnComplete([card] { card->object().SetActive(false); });
    sequence->Insert(0, move);
  }
  return sequence;
}

std::shared_ptr<engine::Tween> OtherPlayerController::RevealCards(const std::vector<CardController*>& cards,
                                                                  std::vector<engine::Rect>& covered,
                                                                  const engine::Rect& places, float seconds) {
  auto sequence = engine::Tweens::NewSequence();
  if (cards.empty()) return sequence;
  // Nearer the viewer than every card of the table, which stands still from now on.
  constexpr float kRevealZ = -500;
  const engine::Rect panel =
      RectInWorldCoordinates(*object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
  // Smaller than on the table, so that a whole hand shows every value within the panel's
  // width; the table stands still from now on, so no later layout takes the size over.
  constexpr float kRevealScale = 0.72f;
  const engine::Bounds first = cards.front()->bounds();
  const float width = first.size().x * kRevealScale, height = first.size().y * kRevealScale;
  const float gap = 0.08f * height;
  // A table with no room anywhere keeps the hand in one line under the panel.
  const auto [rows, at] = ClearRowsPlace(cards.size(), {width, height}, panel, gap, covered, places)
                              .value_or(std::pair{RevealedRows(cards.size(), 1, {width, height}, panel.width),
                                                  engine::Vector2{panel.x, panel.y - gap}});
  covered.push_back({at.x, at.y - rows.size.y, rows.size.x, rows.size.y});
  float z = kRevealZ;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CardController* card = cards[i];
    const float x = at.x + 0.5f * width + rows.step * static_cast<float>(i % rows.perLine);
    const float y = at.y - 0.5f * height - rows.lineStep * static_cast<float>(i / rows.perLine);
    card->showForeside = true;
    card->object().SetActive(true);
    const engine::Vector3 scale = card->object().localScale;
    sequence->Insert(0, card->AnimateTransform({x, y, z}, {scale.x * kRevealScale, scale.y * kRevealScale, scale.z},
                                               seconds));
    z -= 1;
  }
  return sequence;
}

}  // namespace rummy
