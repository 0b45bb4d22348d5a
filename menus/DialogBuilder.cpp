#include "menus/DialogBuilder.h"

#include "menus/I18nText.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {

namespace ui = engine::ui;

engine::SceneObject& BuildDialogPanel(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey) {
  auto& holder = ui::CreateRect(canvas, name + " holder");
  holder.Stretch();
  auto& panel = ui::CreatePanel(holder.object(), name, {0.97f, 0.96f, 0.92f, 1});
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {560, 320});
  auto& title = ui::CreateText(panel.object(), titleKey, titleKey, 36, {0.10f, 0.12f, 0.11f, 1});
  title.bold = true;
  title.object().AddComponent<I18nText>();
  ui::Layout(title).Place({0.5f, 1}, {0, -48}, {520, 56});
  panel.object().AddComponent<DialogController>();
  panel.object().localScale = {0, 0, 1};
  return panel.object();
}

BuiltDialog BuildDialog(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& buttonName, const std::string& buttonKey) {
  engine::SceneObject& panel = BuildDialogPanel(canvas, name, titleKey);
  auto& confirm = ui::CreateButton(panel, buttonName, buttonKey, {0.98f, 0.80f, 0.30f, 1});
  confirm.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  ui::Layout(confirm).Place({0.5f, 0}, {0, 52}, {220, 62});
  return {*panel.GetComponent<DialogController>(), panel, confirm};
}

}  // namespace rummy
