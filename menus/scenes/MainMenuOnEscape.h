// Escape (the back button of a phone) leads from a scene back to the main menu.
#pragma once

#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace rummy {

class MainMenuOnEscape : public engine::Behaviour {
 protected:
  void Update() override {
    if (engine::World::Current().input().GetKeyDown(engine::Key::Escape)) SceneLoader::LoadMainMenuScene();
  }
};

}  // namespace rummy
