/*
 * Builds each notice from the top down: the outer element, its texts and buttons, then the
 * behaviour and the listeners that lead from the buttons to it. Small helpers give the notices the
 * same colours, text-table labels and pictures. The notices that appear on demand are left active
 * but at scale 0, so that their behaviours can run and later make them visible. Listeners refer to
 * components by reference, so a component must live as long as the buttons that call it.
 */
#include "menus/notices/NoticeBuilders.h"

#include "helpers/view/TransformScaler.h"
#include "menus/DialogBuilder.h"
#include "menus/I18nText.h"
#include "menus/ModalDialog.h"
#include "menus/notices/ConsentDialogController.h"
#include "menus/notices/GameSuggestionController.h"
#include "menus/notices/LinkedAppButton.h"
#include "menus/notices/NewAppInformer.h"
#include "menus/notices/SetButton.h"
#include "menus/notices/SetSprite.h"
#include "menus/notices/StoreNoticeController.h"
#include "menus/notices/VersionLabelController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

constexpr Color kPanel{0.97f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.10f, 0.12f, 0.11f, 1};
constexpr Color kAccept{0.98f, 0.80f, 0.30f, 1};
constexpr Color kButton{0.86f, 0.85f, 0.80f, 1};

// The key itself goes in as the text, and the I18nText on the same object works from it, so
// callers pass keys and not finished sentences.
engine::Text& KeyText(SceneObject& parent, const std::string& name, const std::string& key, float size,
                      Color color = kInk) {
  auto& text = ui::CreateText(parent, name, key, size, color);
  text.object().AddComponent<I18nText>();
  return text;
}

// A button with a text-table label and its hover and pressed pictures taken by name.
engine::Button& KeyButton(SceneObject& parent, const std::string& name, const std::string& key,
                          Color color = kButton) {
  auto& button = ui::CreateButton(parent, name, key, color);
  // Relies on CreateButton having made a text for the label; front() needs at least one.
  button.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  // SetButton goes by the object's name. "Consent accept" has no "_", so its prefix is empty and
  // it loads plain "Hover" and "Pressed".
  button.object().AddComponent<SetButton>();
  return button;
}

// The title ribbon across the top edge of a panel.
void Title(SceneObject& panel, const std::string& key, float width) {
  // The name doubles as the picture's name: SetSprite loads "Sprites/Ribbons/@1x/ribbon_title", so
  // renaming the object changes the picture.
  auto& ribbon = ui::CreateImage(panel, "ribbon_title", Color::White());
  // The ribbon is decoration and must not catch taps.
  ribbon.raycastTarget = false;
  ribbon.object().AddComponent<SetSprite>();
  ui::Layout(ribbon).Place({0.5f, 1}, {0, -8}, {width, 64});
  auto& title = KeyText(ribbon.object(), "Title", key, 30, Color::White());
  title.bold = true;
  ui::Layout(title).Stretch(8);
}

// Scale 0 hides the object without deactivating it. z stays 1 because NewAppInformer::SetShown
// keeps whatever z it finds.
void Hide(SceneObject& object) { object.localScale = {0, 0, 1}; }

}  // namespace

SceneObject& BuildConsentDialog(SceneObject& canvas) {
  auto& shade = ui::CreateImage(canvas, "Consent dialog", {0, 0, 0, 0.45f});
  ui::Layout(shade).Stretch();
  auto& panel = ui::CreatePanel(shade.object(), "Consent panel", kPanel);
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {660, 400});
  Title(panel.object(), "consent_title", 380);
  auto& text = KeyText(panel.object(), "Consent text", ConsentDialogController::TextKey(), 26);
  ui::Layout(text).Place({0.5f, 0.5f}, {0, 20}, {600, 190});

  // The behaviours sit on the shade, not on the panel, so scaling this object hides or shows both
  // together.
  auto& dialog = shade.object();
  dialog.AddComponent<TransformScaler>();
  // Until it is answered, Escape does nothing: the leave question must not open behind it.
  dialog.AddComponent<ModalDialog>();
  auto& controller = dialog.AddComponent<ConsentDialogController>();
  auto& details = KeyButton(panel.object(), "Consent details", "consent_details");
  // The three buttons are 190 wide and their places lie 215 apart, which leaves gaps of 25.
  ui::Layout(details).Place({0.5f, 0}, {-215, 60}, {190, 62});
  details.onClick.AddListener([&controller] { controller.ShowDetails(); });
  auto& notNow = KeyButton(panel.object(), "Consent not now", "consent_not_now");
  ui::Layout(notNow).Place({0.5f, 0}, {0, 60}, {190, 62});
  notNow.onClick.AddListener([&controller] { controller.OnNotNow(); });
  auto& accept = KeyButton(panel.object(), "Consent accept", "consent_accept", kAccept);
  ui::Layout(accept).Place({0.5f, 0}, {215, 60}, {190, 62});
  accept.onClick.AddListener([&controller] { controller.OnAccept(); });
  Hide(dialog);
  return dialog;
}

SceneObject& BuildVersionLabel(SceneObject& canvas) {
  auto& label = ui::CreateText(canvas, "Version label", "", 18, {0.85f, 0.88f, 0.86f, 1});
  label.alignment = engine::TextAlign::Right;
  // Keeps the label on one line, whatever its length.
  label.wrap = false;
  ui::Layout(label).Place({1, 0}, {-170, 22}, {320, 28});
  label.object().AddComponent<VersionLabelController>();
  return label.object();
}

SceneObject& BuildNewAppNotice(SceneObject& canvas) {
  auto [holder, shade] = rummy::BuildShadedHolder(canvas, "New version notice");
  // Here the panel carries the behaviour and the scale, unlike the consent dialog. The shade is a
  // separate object, which the ModalDialog is told about through its pointer.
  auto& panel = ui::CreatePanel(holder, "New version notice", kPanel);
  // Escape leaves the notice up: it may be the one way on to the new app.
  panel.object().AddComponent<ModalDialog>().shade = &shade;
  ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {560, 300});
  Title(panel.object(), "new_version", 340);
  auto& text = KeyText(panel.object(), "New version text", "new_version_text", 28);
  ui::Layout(text).Place({0.5f, 0.5f}, {0, 10}, {500, 110});
  // Made before the install button, whose listener needs a reference to it.
  auto& informer = panel.object().AddComponent<NewAppInformer>();
  auto& install = KeyButton(panel.object(), "New version install", "install", kAccept);
  ui::Layout(install).Place({0.5f, 0}, {0, 60}, {260, 62});
  install.onClick.AddListener([&informer] { informer.InstallButtonClicked(); });
  Hide(panel.object());
  return panel.object();
}

SceneObject& BuildStoreNotice(SceneObject& canvas) {
  const rummy::BuiltDialog built =
      rummy::BuildDialog(canvas, "Store notice", "store_notice_title", "Store notice ok", "ok");
  // Wide enough for a file's path on a line of its own, and as large as the consent dialog that
  // it covers at a first start.
  ui::Layout(*built.panel.GetComponent<engine::Image>()).Place({0.5f, 0.5f}, {0, 0}, {720, 460});
  auto& text = ui::CreateText(built.panel, "Store notice text", "", 24, kInk);
  ui::Layout(text).Place({0.5f, 0.5f}, {0, 15}, {660, 210});
  rummy::DialogController& dialog = built.dialog;
  built.confirm.onClick.AddListener([&dialog] { dialog.Hide(); });
  // Both pointers are set while the component is being added, because StoreNoticeController::Start
  // returns without a notice if either is null.
  built.panel.AddComponentWith<StoreNoticeController>([&](StoreNoticeController& notice) {
    notice.dialog = &dialog;
    notice.message = &text;
  });
  return built.panel;
}

SceneObject& BuildGameSuggestionsPanel(SceneObject& canvas, const std::vector<GameSuggestion>& suggestions) {
  auto& panel = ui::CreatePanel(canvas, "Game suggestions", kPanel);
  ui::Layout(panel).Place({0, 0}, {180, 120}, {320, 170});
  auto& title = KeyText(panel.object(), "Title", "game_suggestions", 26);
  title.bold = true;
  ui::Layout(title).Place({0.5f, 1}, {0, -30}, {300, 40});
  auto& content = ui::CreateRect(panel.object(), "Suggestions");
  content.Place({0.5f, 0}, {0, 55}, {280, 70});
  for (const GameSuggestion& suggestion : suggestions) {
    auto& button = KeyButton(content.object(), suggestion.name, suggestion.labelKey);
    // Every button fills the whole holder, so they lie on top of each other;
    // GameSuggestionController leaves only one of them active.
    ui::Layout(button).Stretch();
    // The package is passed in the initialiser because LinkedAppButton::Awake hides a button whose
    // package is empty. A button hidden that way is not active, so it is left out of the random
    // pick.
    auto& link = button.object().AddComponentWith<LinkedAppButton>(
        [&suggestion](LinkedAppButton& b) { b.androidPackage = suggestion.androidPackage; });
    // The listener refers to the component, which holds its own copy of the package, so it does
    // not depend on the caller's list.
    button.onClick.AddListener([&link] { link.OpenLink(); });
  }
  // Added after the buttons, so the holder is already filled when the controller receives it.
  panel.object().AddComponentWith<GameSuggestionController>(
      [&content](GameSuggestionController& c) { c.contentParent = &content.object(); });
  if (suggestions.empty()) panel.object().SetActive(false);
  return panel.object();
}
