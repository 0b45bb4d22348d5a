#include "table/input/KeyHelpPanel.h"

#include <span>
#include <string>

#include "menus/I18nText.h"
#include "menus/ModalDialog.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {

namespace ui = engine::ui;

engine::SceneObject& BuildKeyHelpPanel(engine::SceneObject& canvas) {
  // One row per key (or, on a touch screen, per gesture): the key on the left, what it does on
  // the right, both from the text table because key names differ between the languages too.
  static constexpr const char* kKeyRows[] = {"keys_pile",   "keys_card", "keys_place", "keys_enter",
                                             "keys_undo",   "keys_sort", "keys_arrange", "keys_hint",
                                             "keys_jokers", "keys_help", "keys_menu",  "keys_dialogs"};
  static constexpr const char* kTouchRows[] = {"touch_pile", "touch_card", "touch_place", "touch_drag",
                                               "touch_undo", "touch_help"};
  const bool touch = engine::Device::screen().touch;
  const std::span<const char* const> rows = touch ? std::span<const char* const>(kTouchRows)
                                                  : std::span<const char* const>(kKeyRows);
  constexpr float kRowHeight = 38, kTop = 96, kWidth = 720;
  const float height = kTop + kRowHeight * static_cast<float>(rows.size()) + 30;
  // A clear layer over the whole screen takes every tap while the panel is open and closes it,
  // beside the panel as on it.
  auto& layer = ui::CreatePanel(canvas, "Key help", {0, 0, 0, 0});
  ui::Layout(layer).Stretch();
  auto& panel = ui::CreatePanel(layer.object(), "Key help panel", {0.97f, 0.96f, 0.92f, 1});
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {kWidth, height});
  const char* titleKey = touch ? "touch_title" : "keys_title";
  auto& title = ui::CreateText(panel.object(), titleKey, titleKey, 34, {0.12f, 0.14f, 0.13f, 1});
  title.bold = true;
  title.object().AddComponent<I18nText>();
  ui::Layout(title).Place({0.5f, 1}, {0, -44}, {kWidth - 40, 50});
  float y = -kTop;
  for (const std::string key : rows) {
    auto& keys = ui::CreateText(panel.object(), key + "_key", key + "_key", 22, {0.10f, 0.30f, 0.18f, 1});
    keys.bold = true;
    keys.alignment = engine::TextAlign::Left;
    keys.object().AddComponent<I18nText>();
    ui::Layout(keys).Place({0, 1}, {30 + 130, y}, {260, kRowHeight});
    auto& meaning = ui::CreateText(panel.object(), key, key, 22, {0.12f, 0.14f, 0.13f, 1});
    meaning.alignment = engine::TextAlign::Left;
    meaning.object().AddComponent<I18nText>();
    ui::Layout(meaning).Place({0, 1}, {300 + 200, y}, {400, kRowHeight});
    y -= kRowHeight;
  }
  auto& close = layer.object().AddComponent<engine::TapArea>();
  close.onTap.AddListener([&layer](engine::Vector2) { layer.object().SetActive(false); });
  // A dialog for the keys too: Escape closes it, and so does Enter on its one control, the layer.
  layer.object().AddComponent<ModalDialog>().onEscape = [&layer] { layer.object().SetActive(false); };
  layer.object().SetActive(false);
  return layer.object();
}

}  // namespace rummy
