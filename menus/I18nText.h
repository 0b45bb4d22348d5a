// The built-in texts in German and English and the label behaviours that show them. The
// language is the player's choice in the settings, else the device's system language, taken at
// each lookup; English when the table does not hold it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

// On a text label whose scene text is a key: each time the label becomes enabled, its text
// becomes the text for that key.
class I18nText : public engine::Behaviour {
 public:
  using Table = std::map<engine::SystemLanguage, std::map<std::string, std::string>>;
  static const Table& I18N();
  // Preference "language": "de" or "en" when the player chose one; absent follows the system.
  static constexpr const char* LANGUAGE_KEY = "language";
  static std::optional<engine::SystemLanguage> ChosenLanguage();
  // Stores the choice; none goes back to the system's language.
  static void ChooseLanguage(std::optional<engine::SystemLanguage> language);
  // The language texts are shown in: the player's choice, else the system's.
  static engine::SystemLanguage Language();
  // The text for `key` in the current language, or `key` itself when there is none.
  static std::string GetI18nString(const std::string& key);
  // The same text with every "${0}" replaced by `value`.
  static std::string GetI18nString(const std::string& key, const std::string& value);

 protected:
  void OnEnable() override;
};

// On a text label: its own German and Russian variants beside the scene text, which is kept
// for every other language and when the variant is blank.
class I18Label : public engine::Behaviour {
 public:
  std::optional<std::string> textGerman;
  std::optional<std::string> textRussian;

 protected:
  void Awake() override;
};
