/*
 * Keeps the appearance settings in PlayerPrefs and applies them. A start hook, registered during
 * static initialisation, sets the stored volume without needing a settings screen. On the screen,
 * Awake fills the controls from the store, Update polls the picker and stores a changed colour,
 * and the bound handlers deal with volume, symbols and language. The colour is also cached in a
 * static that all callers share.
 */
#include "menus/GameSettingsController.h"

#include "menus/I18nText.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"

using engine::PlayerPrefs;

engine::Color GameSettingsController::_savedColor{0, 0, 0, 0};
const bool GameSettingsController::initializeAtStart_ = engine::World::AddStartHook(&GameSettingsController::Initialize);

float GameSettingsController::AudioVolume() { return PlayerPrefs::GetFloat("audio_level", 1.0f); }
void GameSettingsController::SetAudioVolume(float value) { PlayerPrefs::SetFloat("audio_level", value); }
int GameSettingsController::BackgroundImageIndex() { return PlayerPrefs::GetInt("background_image_index", 0); }
void GameSettingsController::SetBackgroundImageIndex(int value) { PlayerPrefs::SetInt("background_image_index", value); }

engine::Color GameSettingsController::Color() {
  // While nothing is stored the cached alpha stays 0 and the store is read again next time.
  if (_savedColor.a > 0.0f) return _savedColor;
  _savedColor = {PlayerPrefs::GetFloat("color_r", 0.0f), PlayerPrefs::GetFloat("color_g", 0.0f),
                 PlayerPrefs::GetFloat("color_b", 0.0f), PlayerPrefs::GetFloat("color_a", 0.0f)};
  return _savedColor;
}

void GameSettingsController::SetColor(engine::Color value) {
  _savedColor = value;
  PlayerPrefs::SetFloat("color_r", value.r);
  PlayerPrefs::SetFloat("color_g", value.g);
  PlayerPrefs::SetFloat("color_b", value.b);
  PlayerPrefs::SetFloat("color_a", 1.0f);
}

engine::Color GameSettingsController::ColorOrDefault(engine::Color defaultColor) {
  const engine::Color c = Color();
  // Alpha tells a choice from none: a chosen black is stored as (0, 0, 0, 1) and is returned,
  // while the unset (0, 0, 0, 0) gives the default.
  return c.a >= 1.0f ? c : defaultColor;
}

bool GameSettingsController::SameColor(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // A squared distance, so the limit means 0.00001 in a single component; one step of an 8-bit
  // channel, about 0.004, already counts as a change.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool GameSettingsController::ColourSymbols() { return PlayerPrefs::GetInt("colour_symbols", 1) != 0; }
void GameSettingsController::SetColourSymbols(bool shown) { PlayerPrefs::SetInt("colour_symbols", shown ? 1 : 0); }

void GameSettingsController::ColourSymbolsToggled() {
  SetColourSymbols(!ColourSymbols());
  ShowColourSymbolsState();
}

// After the buttons have taken their own looks.
void GameSettingsController::Start() { ShowLanguage(); }

void GameSettingsController::ShowColourSymbolsState() {
  if (colourSymbolsState) colourSymbolsState->text = I18nText::GetI18nString(ColourSymbols() ? "on" : "off");
}

void GameSettingsController::LanguageChosen(std::optional<engine::SystemLanguage> language) {
  // Must be compared before the new choice is stored. Choosing the current language again only
  // repaints the buttons and does not reload the scene.
  const bool changed = I18nText::ChosenLanguage() != language;
  I18nText::ChooseLanguage(language);
  ShowLanguage();
  if (changed) engine::World::Current().LoadScene(engine::World::Current().sceneName());
}

void GameSettingsController::ShowLanguage() {
  constexpr engine::Color kChosen{0.55f, 0.8f, 0.6f, 1};
  constexpr engine::Color kPlain{0.95f, 0.95f, 0.9f, 1};
  const auto chosen = I18nText::ChosenLanguage();
  // Two empty optionals are equal, so the button that follows the system is lit when no language
  // is chosen.
  for (const auto& [language, button] : languageButtons)
    if (button && button->targetGraphic) button->targetGraphic->color = language == chosen ? kChosen : kPlain;
}

void GameSettingsController::Initialize() { engine::Audio::SetVolume(AudioVolume()); }

void GameSettingsController::Awake() {
  // Picker and preview start from the same colour: the stored one, or the scene's own while none
  // is chosen.
  const engine::Color c = ColorOrDefault(background->color);
  colorPicker->SetColor(c);
  background->color = c;
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(AudioVolume());
  ShowColourSymbolsState();
}

void GameSettingsController::Update() {
  const engine::Color p = colorPicker->color();
  // The picker is polled, so this check keeps the store from being written on every update.
  if (SameColor(p, Color())) return;
  SetColor(p);
  background->color = p;
}

void GameSettingsController::VolumeChanged() {
  SetAudioVolume(volumeSlider->value());
  engine::Audio::SetVolume(volumeSlider->value());
}
