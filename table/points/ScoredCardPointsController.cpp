/*
 * Makes the flying points labels. BuildTemplate creates one label with plate, text, sound source
 * and scoring sounds; Instantiate builds a new sibling with the same look; ShowPoints then fills
 * in that copy and sends it off. ShowPoints ends by destroying the object it runs on, so it
 * belongs on a copy, or the template would be gone after the first score.
 */
#include "table/points/ScoredCardPointsController.h"

#include <algorithm>
#include <stdexcept>

#include "menus/I18nText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "table/points/DigitAnimator.h"
#include "table/points/TableSounds.h"

namespace rummy {
namespace {

using Reason = core::EarnedPoints::Reason;

const engine::Color kPlateColor{0.05f, 0.08f, 0.06f, 0.72f};
const engine::Color kGold{1.0f, 0.84f, 0.25f, 1};

}  // namespace

// NONE and CARD_ADDED_TO_GROUP have no text. They are listed instead of a default so that a
// compiler can warn when a new reason is left out.
std::string ScoredCardPointsController::GetString4Reason(Reason reason) {
  switch (reason) {
    case Reason::GROUP_STARTED: return "FIRST CARD";
    case Reason::GROUP_FINISHED: return "LAST CARD";
    case Reason::JOKER_SWAP: return "JOKER SWAP";
    case Reason::ROUND_END: return "ROUND END";
    case Reason::NONE:
    case Reason::CARD_ADDED_TO_GROUP: break;
  }
  return "";
}

// Has the same cases as GetString4Reason, but looks the words up by key; a new reason needs an
// entry in both.
std::string ScoredCardPointsController::ReasonText(Reason reason) {
  switch (reason) {
    case Reason::GROUP_STARTED: return I18nText::GetI18nString("reason_first_card");
    case Reason::GROUP_FINISHED: return I18nText::GetI18nString("reason_last_card");
    case Reason::JOKER_SWAP: return I18nText::GetI18nString("reason_joker_swap");
    case Reason::ROUND_END: return I18nText::GetI18nString("reason_round_end");
    case Reason::NONE:
    case Reason::CARD_ADDED_TO_GROUP: break;
  }
  return "";
}

std::shared_ptr<engine::Sequence> ScoredCardPointsController::ShowPoints(const core::EarnedPoints& earned,
                                                                         engine::Vector3 targetPosition) {
  // A reason without text leaves just the number and a space: 5 points for an added card read "+5
  // ".
  if (points) points->text = "+" + std::to_string(earned.points) + " " + ReasonText(earned.reason);

  auto flight = engine::Tweens::NewSequence();
  auto move = engine::Tweens::Move(engine::ui::Layout(*this), targetPosition, FLIGHT_DURATION);
  // PointsLabelSchedule works out label positions at a steady pace; with another easing its
  // forecast would no longer match the flight.
  move->SetEase(engine::Ease::Linear);
  flight->Insert(0, move);
  // The label may be gone already (a scene change, a caller that cleans up first).
  flight->AppendCallback([label = object().weak_from_this()] {
    if (auto o = label.lock(); o && !o->destroyed()) o->Destroy();
  });

  const auto sound = std::find_if(scoreAudio.begin(), scoreAudio.end(),
                                  [&](const ReasonAudio& entry) { return entry.reason == earned.reason; });
  // A reason without an entry, an empty clip or a label without an audio source makes the flight
  // silent, not an error.
  if (sound != scoreAudio.end() && sound->clip) {
    if (auto* source = object().GetComponent<engine::AudioSource>()) source->PlayOneShot(*sound->clip);
  }
  return flight;
}

ScoredCardPointsController& ScoredCardPointsController::Instantiate() const {
  engine::SceneObject* parent = object().parent();
  // The copy is hung under the template's parent, so a template without one cannot be copied.
  if (!points || !parent) throw std::logic_error("points label template " + object().name + " is incomplete");
  engine::Text& text = CopyTextElement(*points, *parent, object().name + "(Clone)");
  engine::SceneObject& copy = text.object();
  if (const auto* plate = object().GetComponent<engine::Image>()) {
    auto& image = copy.AddComponent<engine::Image>();
    // Only these plate settings reach the copies; another one set on the template needs a line
    // here too.
    image.color = plate->color;
    image.sprite = plate->sprite;
    image.preserveAspect = plate->preserveAspect;
    image.raycastTarget = plate->raycastTarget;
  }
  if (const auto* audio = object().GetComponent<engine::AudioSource>()) {
    auto& source = copy.AddComponent<engine::AudioSource>();
    source.clip = audio->clip;
    source.volume = audio->volume;
  }
  auto& label = copy.AddComponentWith<ScoredCardPointsController>([&](ScoredCardPointsController& c) {
    // The copy must point to its own text, or ShowPoints would write into the template.
    c.points = &text;
    c.scoreAudio = scoreAudio;
  });
  // GameController::Start switches the template off; the copy has to be visible in any case.
  copy.SetActive(true);
  return label;
}

ScoredCardPointsController& ScoredCardPointsController::BuildTemplate(engine::SceneObject& parent) {
  engine::Image& plate = engine::ui::CreatePanel(parent, "EarnedPoints", kPlateColor);
  plate.raycastTarget = false;  // a flying label never catches a tap meant for the table
  engine::ui::Layout(plate).sizeDelta = {LABEL_SIZE.x, LABEL_SIZE.y};
  engine::SceneObject& o = plate.object();
  auto& text = o.AddComponent<engine::Text>();
  text.fontSize = 24;
  text.color = kGold;
  text.bold = true;
  text.wrap = false;
  o.AddComponent<engine::AudioSource>();
  // Text, plate, audio source and controller sit on one object, because Instantiate and ShowPoints
  // look for them there.
  return o.AddComponentWith<ScoredCardPointsController>([&](ScoredCardPointsController& c) {
    c.points = &text;
    c.scoreAudio = TableSounds::ScoringSounds();
  });
}

}  // namespace rummy
