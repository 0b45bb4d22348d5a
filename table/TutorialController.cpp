/*
 * Steps through the tutorial by a single index, where -1 means closed. Open, Next and Close change
 * the index, and Show fills in the texts; the frames are placed by Update each frame, not by Show.
 */
#include "table/TutorialController.h"

#include <algorithm>

#include "menus/I18nText.h"
#include "platform/engine/SceneObject.h"
#include "table/ScreenMarks.h"

namespace rummy {

bool TutorialController::_requested = false;

void TutorialController::Start() {
  // Reads and clears the request in one go, so it opens the tutorial for one table only.
  if (std::exchange(_requested, false)) Open();
}

void TutorialController::Open() {
  _requested = false;
  // With no steps it stays closed, since Show indexes the list unchecked.
  if (steps.empty()) return;
  _step = 0;
  Show();
}

void TutorialController::Next() {
  if (!IsOpen()) return;
  // Next on the last step closes: of seven steps, index 6 becomes 7.
  if (++_step >= static_cast<int>(steps.size())) {
    Close();
    return;
  }
  Show();
}

void TutorialController::Skip() { Close(); }

void TutorialController::Close() {
  _step = -1;
  if (panel) panel->SetActive(false);
  for (engine::RectTransform* mark : marks) mark->object().SetActive(false);
}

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
}

void TutorialController::Update() {
  // The frames follow their places, which move with the window's size.
  const std::vector<engine::RectTransform*> none;
  // While closed the list is empty, so the loop below hides every mark.
  const auto& places = IsOpen() ? steps[static_cast<std::size_t>(_step)].places : none;
  // Marks beyond the step's places are hidden; places beyond the marks get no frame.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i < places.size())
      FrameScreenRect(*marks[i], places[i]->worldRect());
    else
      marks[i]->object().SetActive(false);
  }
}

}  // namespace rummy
