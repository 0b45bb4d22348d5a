// Checks on a drawn frame for the look tests: colours near each other, and how many pixels of
// an interface element's rectangle show a colour.
#pragma once

#include <cmath>

#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/Application.h"

namespace testing_support {

inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// Pixels inside the element's rectangle close to `ink`.
inline int InkPixels(const engine::Picture& picture, const engine::SceneObject& element, engine::Color ink) {
  const engine::Rect r = element.GetComponent<engine::RectTransform>()->worldRect();
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += Near(picture.At(x, y), ink, 0.15f);
  return n;
}

}  // namespace testing_support
