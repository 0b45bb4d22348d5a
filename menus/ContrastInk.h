// On a caption drawn straight on the scene's background: its ink is light or dark, whichever
// stands out more against the background colour the settings give (or the scene's own colour
// while none is chosen). With white and black ink one of them always reaches a contrast of
// 4.5:1, the least that text needs to be read with ease.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class ContrastInk : public engine::Behaviour {
 public:
  static constexpr float LEAST_CONTRAST = 4.5f;
  static constexpr engine::Color LIGHT_INK{1, 1, 1, 1};
  static constexpr engine::Color DARK_INK{0, 0, 0, 1};

  // The colour the scene gives its background.
  engine::Color sceneBackground{0, 0, 0, 1};

  // The contrast ratio of two colours by their relative luminance: 1 (none) to 21.
  static float ContrastRatio(engine::Color a, engine::Color b);
  // The ink that stands out more against `background`.
  static engine::Color InkFor(engine::Color background);
  // Gives `caption` this behaviour over a scene background of `sceneBackground`.
  static ContrastInk& On(engine::Component& caption, engine::Color sceneBackground);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
};
