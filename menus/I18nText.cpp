/*
 * Turns text keys into words for labels and, through a start hook, for the simulated ads. Each
 * lookup works out the language anew from the stored choice and the device, so a new choice needs
 * no reset here. I18nText replaces the key in its label with the words found, while I18Label
 * carries its own variants and picks one in Awake.
 */
#include "menus/I18nText.h"

#include "core/Log.h"
#include "core/StringExtensions.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace {

// The simulated ads speak the game's language too.
void TranslateAdOverlay() {
  adsdk::AdOverlay::SetTextProvider([](const std::string& key) { return I18nText::GetI18nString(key); });
}
const bool translateAdOverlayAtStart = engine::World::AddStartHook(&TranslateAdOverlay);

// The stored names of the languages a player can choose.
const std::map<std::string, engine::SystemLanguage>& ChoosableLanguages() {
  static const std::map<std::string, engine::SystemLanguage> languages = {
      {"de", engine::SystemLanguage::German}, {"en", engine::SystemLanguage::English}};
  return languages;
}

}  // namespace

std::optional<engine::SystemLanguage> I18nText::ChosenLanguage() {
  const std::string stored = engine::PlayerPrefs::GetAsText(LANGUAGE_KEY, "");
  if (stored.empty()) return std::nullopt;
  const auto found = ChoosableLanguages().find(stored);
  if (found != ChoosableLanguages().end()) return found->second;
  // Told once a run, not at every text.
  static std::string reported;
  if (reported != stored) zolb::core::Log::Warning("Unknown language setting \"" + stored + "\": following the system");
  reported = stored;
  return std::nullopt;
}

void I18nText::ChooseLanguage(std::optional<engine::SystemLanguage> language) {
  for (const auto& [name, choosable] : ChoosableLanguages())
    if (language == choosable) {
      engine::PlayerPrefs::SetString(LANGUAGE_KEY, name);
      return;
    }
  // Reached for none and also for a language that is not choosable, such as Russian; both end up
  // following the system.
  engine::PlayerPrefs::DeleteKey(LANGUAGE_KEY);
}

engine::SystemLanguage I18nText::Language() { return ChosenLanguage().value_or(engine::Device::systemLanguage()); }

std::string I18nText::GetI18nString(const std::string& key) {
  const auto& table = I18N();
  auto language = table.find(Language());
  // The table must hold English, because the result is used below without another check.
  if (language == table.end()) language = table.find(engine::SystemLanguage::English);
  const auto text = language->second.find(key);
  return text == language->second.end() ? key : text->second;
}

std::string I18nText::GetI18nString(const std::string& key, const std::string& value) {
  return zolb::core::StringExtensions::ReplaceAll(GetI18nString(key), "${0}", value);
}

void I18nText::OnEnable() {
  // The label's text is both key and result. Once replaced, the key is gone: enabling the label
  // again looks up the words themselves, which come back unchanged unless they happen to be a key.
  // A new language therefore shows only after the scene is loaded again.
  if (auto* label = object().GetComponent<engine::Text>()) label->text = GetI18nString(label->text);
}

void I18Label::Awake() {
  const engine::SystemLanguage language = I18nText::Language();
  const std::optional<std::string>* chosen = nullptr;
  if (language == engine::SystemLanguage::Russian) chosen = &textRussian;
  if (language == engine::SystemLanguage::German) chosen = &textGerman;
  if (!chosen || zolb::core::StringExtensions::IsNullOrEmpty(*chosen)) return;
  // The first star follows the pointer, the second opens the optional; the return above has ruled
  // out that either is empty.
  if (auto* label = object().GetComponent<engine::Text>()) label->text = **chosen;
}
