/*
 * Puts the menu scene together: a camera that also carries the Escape handling, a backdrop behind
 * everything, and a canvas with the title and the two settings panels. One BackgroundImages object
 * gives the default colour both to the backdrop and to the settings panel's preview, so the two
 * start out the same.
 */
#include "menus/MenuScene.h"

#include "helpers/view/BackgroundScaler.h"
#include "menus/BackgroundImageController.h"
#include "menus/BackgroundImages.h"
#include "menus/SettingsPanels.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

class QuitOnEscape : public engine::Behaviour {
 protected:
  void Update() override {
    if (engine::World::Current().input().GetKeyDown(engine::Key::Escape)) engine::World::Current().Quit();
  }
};

}  // namespace

void BuildMenuScene(engine::World&) {
  const BackgroundImages backgrounds;
  auto& cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.05f, 0.15f, 0.09f, 1};
  cameraObject.AddComponent<QuitOnEscape>();

  auto& background = engine::SceneObject::Create("Background");
  background.localPosition = {0, 0, 10};
  auto& sprite = background.AddComponent<engine::SpriteRenderer>();
  sprite.color = backgrounds.defaultColor;
  sprite.size = {16, 9};
  background.AddComponent<BackgroundScaler>();
  background.AddComponent<BackgroundImageController>();

  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& title = engine::ui::CreateText(canvas, "Title", "Rummy", 64, engine::Color::White());
  title.bold = true;
  engine::ui::Layout(title).Place({0.5f, 1}, {0, -70}, {600, 90});
  // The panels are 520 wide, so centres 285 to either side of the middle leave a gap of 50 between
  // them (25 on each side).
  BuildGameConfigPanel(canvas, {-285, -40});
  BuildGameSettingsPanel(canvas, {285, -40}, backgrounds.defaultColor);
}

}  // namespace rummy
