#include "menus/I18nText.h"

#include "core/StringExtensions.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace {

// The simulated ads speak the game's language too.
void TranslateAdOverlay() {
  adsdk::AdOverlay::SetTextProvider([](const std::string& key) { return I18nText::GetI18nString(key); });
}
const bool translateAdOverlayAtStart = engine::World::AddStartHook(&TranslateAdOverlay);

}  // namespace

std::string I18nText::GetI18nString(const std::string& key) {
  const auto& table = I18N();
  auto language = table.find(engine::Device::systemLanguage());
  if (language == table.end()) language = table.find(engine::SystemLanguage::English);
  const auto text = language->second.find(key);
  return text == language->second.end() ? key : text->second;
}

std::string I18nText::GetI18nString(const std::string& key, const std::string& value) {
  return zolb::core::StringExtensions::ReplaceAll(GetI18nString(key), "${0}", value);
}

void I18nText::OnEnable() {
  if (auto* label = object().GetComponent<engine::Text>()) label->text = GetI18nString(label->text);
}

void I18Label::Awake() {
  const engine::SystemLanguage language = engine::Device::systemLanguage();
  const std::optional<std::string>* chosen = nullptr;
  if (language == engine::SystemLanguage::Russian) chosen = &textRussian;
  if (language == engine::SystemLanguage::German) chosen = &textGerman;
  if (!chosen || zolb::core::StringExtensions::IsNullOrEmpty(*chosen)) return;
  if (auto* label = object().GetComponent<engine::Text>()) label->text = **chosen;
}
