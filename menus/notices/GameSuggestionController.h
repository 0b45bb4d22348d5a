// Shows one of several game suggestions, picked at random at each start: of the holder's
// direct children that are active in the scene, one stays active and the others go.
#pragma once

#include "core/Random.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

class GameSuggestionController : public engine::Behaviour {
 public:
  engine::SceneObject* contentParent = nullptr;
  // Picks the suggestion (clock-seeded).
  zolb::core::Random random;

 protected:
  void Start() override;
};
