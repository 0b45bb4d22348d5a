/*
 * Leads through a list of steps, with `_step` as the only state: -1 is closed, otherwise it is the
 * index of the step shown. Open, Next and Close change it, and Show writes the texts of the step.
 * Update does the placing each frame: it picks the step's visible places, moves the panel away
 * from them and frames them.
 */
#include "table/guidance/TutorialController.h"

#include <algorithm>
#include <limits>

#include "menus/I18nText.h"
#include "platform/engine/SceneObject.h"
#include "table/views/ScreenMarks.h"

namespace rummy {

namespace {

float OverlapArea(const engine::Rect& a, const engine::Rect& b) {
  const engine::Rect both = a.Intersect(b);
  return both.width * both.height;
}

// Active and not faded out: Undo fades away while the turn has nothing to undo.
bool OnScreen(const engine::RectTransform& place) {
  if (!place.object().activeInHierarchy()) return false;
  // A faded group on any ancestor hides the place as well, so the whole chain of parents is
  // searched.
  for (const engine::SceneObject* o = &place.object(); o; o = o->parent()) {
    const auto* group = o->GetComponent<engine::CanvasGroup>();
    if (group && group->alpha < 0.05f) return false;
  }
  return true;
}

}  // namespace

void TutorialController::Start() {
  // Clears the request while reading it, so it opens the tutorial once.
  if (std::exchange(openAtStart, false)) Open();
}

void TutorialController::Open() {
  openAtStart = false;
  if (steps.empty()) return;
  _step = 0;
  Show();
}

void TutorialController::Next() {
  if (!IsOpen()) return;
  // With 7 steps, Next on step 6 makes `_step` 7. That still counts as open, so Close does its
  // work and raises the event.
  if (++_step >= static_cast<int>(steps.size())) {
    Close();
    return;
  }
  Show();
}

void TutorialController::Skip() { Close(); }

void TutorialController::Close() {
  if (!IsOpen()) return;
  // Set before the event is raised, so listeners already find the tutorial closed; a second Close
  // returns early and raises nothing.
  _step = -1;
  if (panel) panel->SetActive(false);
  for (engine::RectTransform* mark : marks) mark->object().SetActive(false);
  onClosed.Invoke();
}

// Needs a valid `_step`. The frames and the panel's position are left to Update.
void TutorialController::Show() {
  const Step& current = steps[static_cast<std::size_t>(_step)];
  std::string shown;
  for (const std::string& key : current.textKeys) {
    if (!shown.empty()) shown += "\n";
    shown += I18nText::GetI18nString(key);
  }
  // Some texts of the table carry Windows line ends.
  std::erase(shown, '\r');
  if (text) text->text = shown;
  if (progress) progress->text = std::to_string(_step + 1) + "/" + std::to_string(steps.size());
  if (panel) panel->SetActive(true);
  const bool last = _step + 1 == static_cast<int>(steps.size());
  if (nextLabel) nextLabel->text = I18nText::GetI18nString(last ? "tut_done" : "next");
}

std::vector<engine::RectTransform*> TutorialController::ShownPlaces() const {
  std::vector<engine::RectTransform*> shown;
  // Keeps -1 from being used as an index. The empty list also makes Update switch off every frame.
  if (!IsOpen()) return shown;
  for (engine::RectTransform* place : steps[static_cast<std::size_t>(_step)].places)
    if (OnScreen(*place)) shown.push_back(place);
  return shown;
}

void TutorialController::PlacePanelClearOf(const std::vector<engine::RectTransform*>& places) {
  auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || panelPositions.empty()) return;
  engine::Vector2 best = panelPositions.front();
  float leastCovered = std::numeric_limits<float>::max();
  // The panel is really moved to each position to measure it there. Only a smaller overlap wins,
  // so on a tie the earlier position stays: areas of 300, 120 and 120 choose the second.
  for (const engine::Vector2 position : panelPositions) {
    rect->anchoredPosition = position;
    const engine::Rect at = rect->worldRect();
    float covered = 0;
    for (const engine::RectTransform* place : places) covered += OverlapArea(at, place->worldRect());
    if (covered < leastCovered) {
      leastCovered = covered;
      best = position;
    }
    if (covered == 0) break;
  }
  // The loop leaves the panel at the last position tried, which need not be the best.
  rect->anchoredPosition = best;
}

void TutorialController::Update() {
  // The frames follow their places, which move with the window's size.
  const std::vector<engine::RectTransform*> places = ShownPlaces();
  if (IsOpen()) PlacePanelClearOf(places);
  // Frames without a place are switched off; places beyond the number of frames get none.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i < places.size())
      FrameScreenRect(*marks[i], places[i]->worldRect());
    else
      marks[i]->object().SetActive(false);
  }
}

}  // namespace rummy
