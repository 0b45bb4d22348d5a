#include "menus/notices/GameSuggestionController.h"

#include <vector>

#include "platform/engine/SceneObject.h"

void GameSuggestionController::Start() {
  if (!contentParent) return;
  std::vector<engine::SceneObject*> offered;
  for (const auto& child : contentParent->children())
    if (child->activeSelf()) offered.push_back(child.get());
  // A copy: switching children off must not disturb the walk over them.
  const auto children = contentParent->children();
  for (const auto& child : children) child->SetActive(false);
  if (offered.empty()) return;
  offered[static_cast<std::size_t>(random.Next(static_cast<int32_t>(offered.size())))]->SetActive(true);
}
