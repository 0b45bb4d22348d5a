// A short text on a dark plate that the table shows for a few seconds to say why something is
// refused ("Complete this group first") or what a computer player did. Showing it again
// restarts its time; it fades out by itself.
#pragma once

#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class TableNotice : public engine::Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 2.5f;
  static constexpr float FADE_SECONDS = 0.3f;

  engine::Text* text = nullptr;
  engine::CanvasGroup* fade = nullptr;

  void Show(const std::string& message);
  void Hide();
  bool shown() const;

  // A hidden notice of `size` reference pixels under `parent`, its text wrapping onto lines.
  static TableNotice& Build(engine::SceneObject& parent, const std::string& name, engine::Vector2 size,
                            float fontSize);
};

}  // namespace rummy
