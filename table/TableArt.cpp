#include "table/TableArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rummy::TableArt {

std::shared_ptr<engine::Sprite> Frame(int radius, int thickness) {
  const int size = 2 * radius + 2;
  const float r = static_cast<float>(radius), inner = r - static_cast<float>(thickness);
  std::vector<uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance to the nearest corner circle centre, clamped into the straight middle band,
      // so that the straight edges come out flat.
      const float cx = std::clamp(x + 0.5f, r, size - r), cy = std::clamp(y + 0.5f, r, size - r);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float outside = std::clamp(d - r + 0.5f, 0.0f, 1.0f);
      const float insideHole = std::clamp(inner - d + 0.5f, 0.0f, 1.0f);
      const float alpha = std::max(0.0f, 1.0f - outside - insideHole);
      rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<uint8_t>(alpha * 255);
    }
  auto sprite = std::make_shared<engine::Sprite>(size, size, std::move(rgba));
  sprite->sliceBorder = radius;
  return sprite;
}

}  // namespace rummy::TableArt
