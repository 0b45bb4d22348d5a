/*
 * Asks the current world for the scene name before loading; for an unknown name the hand-over is
 * dropped with the request.
 */
#include "menus/scenes/SceneLoader.h"

#include "core/Log.h"
#include "platform/engine/World.h"

namespace rummy {

void SceneLoader::Load(const std::string& sceneName, std::any handOver) {
  engine::World& world = engine::World::Current();
  if (!world.HasScene(sceneName)) {
    zolb::core::Log::Exception("Scene not available: " + sceneName);
    return;
  }
  world.LoadScene(sceneName, std::move(handOver));
}

}  // namespace rummy
