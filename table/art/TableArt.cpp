#include "table/art/TableArt.h"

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

std::shared_ptr<engine::Sprite> Laurels() {
  constexpr int kSize = 128;
  constexpr float kPi = 3.14159265f, kCentre = kSize / 2.0f, kRing = 40;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f - kCentre, py = y + 0.5f - kCentre;
      float alpha = 0;
      // Seven leaves a side from the bottom up to the open top; each is an ellipse along the ring.
      for (int side = -1; side <= 1; side += 2)
        for (int leaf = 0; leaf < 7; ++leaf) {
          const float a = kPi / 2 + side * (0.25f + leaf * 0.36f);  // angle from the +x axis, y down
          const float cx = std::cos(a) * kRing, cy = std::sin(a) * kRing;
          const float tangent = a + side * kPi / 2 + side * 0.5f;
          const float dx = px - cx, dy = py - cy;
          const float u = dx * std::cos(tangent) + dy * std::sin(tangent);
          const float v = -dx * std::sin(tangent) + dy * std::cos(tangent);
          const float d = std::sqrt((u * u) / (13.0f * 13.0f) + (v * v) / (6.0f * 6.0f));
          alpha = std::max(alpha, std::clamp((1 - d) * 8, 0.0f, 1.0f));
        }
      rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] = static_cast<uint8_t>(alpha * 255);
    }
  return std::make_shared<engine::Sprite>(kSize, kSize, std::move(rgba));
}

}  // namespace rummy::TableArt
