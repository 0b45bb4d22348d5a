// The appearance settings: the background colour chosen with the colour picker (previewed on
// the settings screen, applied by every BackgroundImageController), the sound volume, which
// is applied when the application starts and whenever the volume slider moves, and the colour
// symbols on the card faces, and the language of the texts.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/ColorPicker.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"

class GameSettingsController : public engine::Behaviour {
 public:
  engine::ColorPicker* colorPicker = nullptr;
  engine::Image* background = nullptr;  // the preview of the chosen colour
  engine::Slider* volumeSlider = nullptr;
  engine::Text* colourSymbolsState = nullptr;  // "on" or "off" on the symbols' button
  // The language buttons with the language each chooses; none follows the system.
  std::vector<std::pair<std::optional<engine::SystemLanguage>, engine::Button*>> languageButtons;

  // "audio_level", 1.0 while unset.
  static float AudioVolume();
  static void SetAudioVolume(float value);
  // "background_image_index", 0 while unset.
  static int BackgroundImageIndex();
  static void SetBackgroundImageIndex(int value);
  // The background colour; (0, 0, 0, 0) until one has been chosen. Setting it stores it with
  // alpha 1, so it counts as chosen from the next start on.
  static engine::Color Color();
  static void SetColor(engine::Color value);
  static engine::Color ColorOrDefault(engine::Color defaultColor);
  // Forgets the cached colour, so that the next read comes from the store (after another
  // store file was chosen).
  static void Reload() { _savedColor = {0, 0, 0, 0}; }
  // Two colours are the same when their components differ by next to nothing.
  static bool SameColor(engine::Color a, engine::Color b);
  // "colour_symbols", on while unset: each card colour also shows its own symbol on the face.
  static bool ColourSymbols();
  static void SetColourSymbols(bool shown);

  // Bound to the volume slider: stores the volume and applies it at once.
  void VolumeChanged();
  // Bound to the symbols' button: switches them on or off.
  void ColourSymbolsToggled();
  // Bound to the language buttons: stores the choice and opens the scene again, so that every
  // text shows in the new language at once.
  void LanguageChosen(std::optional<engine::SystemLanguage> language);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowColourSymbolsState();
  void ShowLanguage();
  static void Initialize();
  static const bool initializeAtStart_;
  static engine::Color _savedColor;
};
