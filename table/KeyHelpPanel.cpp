/*
 * Builds the key list once as a hidden panel: a title, then one row of two texts per entry, with a
 * tap area over the whole. Text keys are composed from the row names, so the text table needs both
 * forms for every row.
 */
#include "table/KeyHelpPanel.h"

#include <string>

#include "menus/I18nText.h"
#include "platform/engine/Controls.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {

namespace ui = engine::ui;

engine::SceneObject& BuildKeyHelpPanel(engine::SceneObject& canvas) {
  // One row per key: the key on the left, what it does on the right, both from the text table
  // because key names differ between the languages too.
  static constexpr const char* kRows[] = {"pile",  "card",  "place", "enter", "undo",
                                          "sort",  "arrange", "hint", "help",  "menu"};
  constexpr float kRowHeight = 38, kTop = 96, kWidth = 720;
  // The ten rows give 96 + 38 * 10 + 30 = 506, so a row added to kRows makes the panel taller by
  // itself.
  const float height = kTop + kRowHeight * static_cast<float>(std::size(kRows)) + 30;
  auto& panel = ui::CreatePanel(canvas, "Key help", {0.97f, 0.96f, 0.92f, 1});
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {kWidth, height});
  auto& title = ui::CreateText(panel.object(), "keys_title", "keys_title", 34, {0.12f, 0.14f, 0.13f, 1});
  title.bold = true;
  title.object().AddComponent<I18nText>();
  ui::Layout(title).Place({0.5f, 1}, {0, -44}, {kWidth - 40, 50});
  float y = -kTop;
  for (const char* row : kRows) {
    // The row "undo" takes its key name from keys_undo_key and its meaning from keys_undo.
    const std::string key = std::string("keys_") + row;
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
  auto& close = panel.object().AddComponent<engine::TapArea>();
  // The capture refers to the panel component itself, so it outlasts this function for as long as
  // the panel lives.
  close.onTap.AddListener([&panel](engine::Vector2) { panel.object().SetActive(false); });
  panel.object().SetActive(false);
  return panel.object();
}

}  // namespace rummy
