/*
 * Assembles dialogs in layers: the shaded holder, then a panel with its title and behaviours, then
 * the buttons, with BuildDialog and BuildQuestion adding to what BuildDialogPanel returns. Labels
 * are created with the text key as their text, and an I18nText on them turns it into words. A
 * panel starts at zero width and height, so it is there but not visible until its DialogController
 * shows it.
 */
#include "menus/DialogBuilder.h"

#include "menus/I18nText.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr Color kPanel{0.97f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.10f, 0.12f, 0.11f, 1};
constexpr Color kYes{0.98f, 0.80f, 0.30f, 1};
constexpr Color kNo{0.88f, 0.87f, 0.82f, 1};
constexpr float kTitleHeight = 56;
constexpr float kButtonHeight = 62;

engine::Button& KeyButton(engine::SceneObject& panel, const std::string& name, const std::string& key, Color color,
                          float x, float width) {
  auto& button = ui::CreateButton(panel, name, key, color);
  button.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  // Anchored to the panel's bottom centre, so `x` counts from the middle.
  ui::Layout(button).Place({0.5f, 0}, {x, 52}, {width, kButtonHeight});
  return button;
}

}  // namespace

ShadedHolder BuildShadedHolder(engine::SceneObject& canvas, const std::string& name) {
  auto& holder = ui::CreateRect(canvas, name + " holder");
  holder.Stretch();
  auto& shade = ui::CreateImage(holder.object(), name + " shade", {0, 0, 0, 0});
  ui::Layout(shade).Stretch();
  shade.object().SetActive(false);
  return {holder.object(), shade};
}

engine::SceneObject& BuildDialogPanel(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                                      engine::Vector2 size) {
  auto [holder, shade] = BuildShadedHolder(canvas, name);
  auto& panel = ui::CreatePanel(holder, name, kPanel);
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, size);
  auto& title = ui::CreateText(panel.object(), titleKey, titleKey, 36, kInk);
  title.bold = true;
  title.object().AddComponent<I18nText>();
  ui::Layout(title).Place({0.5f, 1}, {0, -48}, {size.x - 40, kTitleHeight});
  panel.object().AddComponent<DialogController>();
  // The shade is the panel's sibling, not its child: the pop-up scaling leaves it at window size,
  // and ModalDialog needs this pointer to reach it.
  panel.object().AddComponent<ModalDialog>().shade = &shade;
  panel.object().localScale = {0, 0, 1};
  return panel.object();
}

BuiltDialog BuildDialog(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& buttonName, const std::string& buttonKey, engine::Vector2 size) {
  engine::SceneObject& panel = BuildDialogPanel(canvas, name, titleKey, size);
  auto& confirm = KeyButton(panel, buttonName, buttonKey, kYes, 0, 220);
  return {*panel.GetComponent<DialogController>(), panel, confirm};
}

BuiltQuestion BuildQuestion(engine::SceneObject& canvas, const std::string& name, const std::string& questionKey,
                            const Answer& yesAnswer, const Answer& noAnswer) {
  // The title is the only text these builders have put in the panel so far, so the search below
  // finds it.
  engine::SceneObject& panel = BuildDialogPanel(canvas, name, questionKey, {580, 270});
  // Room for a question of two lines above the answers.
  ui::Layout(*panel.GetComponentsInChildren<engine::Text>().front()).Place({0.5f, 1}, {0, -78}, {520, 110});
  auto& dialog = *panel.GetComponent<DialogController>();
  auto& yes = KeyButton(panel, yesAnswer.buttonName, yesAnswer.key, kYes, -130, 220);
  // Centres 260 apart and widths of 220 leave a gap of 40 between the answers.
  auto& no = KeyButton(panel, noAnswer.buttonName, noAnswer.key, kNo, 130, 220);
  no.onClick.AddListener([&dialog] { dialog.Hide(); });
  // Escape takes the same way out as the no answer. The yes answer gets no listener here, so
  // closing the dialog after it is up to the caller.
  panel.GetComponent<ModalDialog>()->onEscape = [&dialog] { dialog.Hide(); };
  // An Enter straight away keeps what is (a game in progress, the running program).
  panel.GetComponent<ModalDialog>()->firstChoice = &no;
  return {dialog, panel, yes, no};
}

}  // namespace rummy
