/*
 * Makes pictures and works out where world objects lie and which one a point hits. A sprite holds
 * either pixels or just a path, with an id unique in the process and a version that grows when its
 * pixels are replaced. Point queries go from Physics2D through the current world's colliders to
 * their bounds, computed afresh from position and scale.
 */
#include "platform/engine/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Coverage of a pixel by a disc of `radius` around (cx, cy): 1 inside, 0 outside, a linear
// ramp over one pixel at the edge for smooth outlines.
float Coverage(float px, float py, float cx, float cy, float radius) {
  const float d = std::hypot(px - cx, py - cy);
  return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
}

}  // namespace

Sprite::Sprite(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextId()) {}

std::shared_ptr<Sprite> Sprite::FromFile(std::string path) {
  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  // Only the path is stored here; width and height stay 0 and the pixel list empty.
  sprite->path_ = std::move(path);
  sprite->id_ = NextId();
  return sprite;
}

// Width and height stay as they were, so the new pixels must have the same dimensions.
void Sprite::Replace(std::vector<uint8_t> rgba) {
  rgba_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int radius, int border, Color rim) {
  // Two pixels more than the corners need: radius 8 gives 18, with columns 8 and 9 as the
  // stretchable middle.
  const int size = 2 * radius + 2;
  std::vector<uint8_t> px(static_cast<std::size_t>(size * size * 4));
  const float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance is measured to the nearest corner circle centre, clamped into the straight
      // middle band, so that the straight edges come out flat.
      const float cx = std::clamp(x + 0.5f, r, size - r);
      const float cy = std::clamp(y + 0.5f, r, size - r);
      const float outer = Coverage(x + 0.5f, y + 0.5f, cx, cy, r);
      // With radius 8 and border 2 the white fill is full up to 5.5 from the centre and gone at
      // 6.5.
      const float inner = border > 0 ? Coverage(x + 0.5f, y + 0.5f, cx, cy, r - border) : 1.0f;
      const Color c = Color::Lerp(rim, Color::White(), inner);
      uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = Byte(border > 0 ? c.r : 1);
      p[1] = Byte(border > 0 ? c.g : 1);
      p[2] = Byte(border > 0 ? c.b : 1);
      p[3] = Byte(outer * (border > 0 ? std::max(inner, rim.a) : 1.0f));
    }
  auto sprite = std::make_shared<Sprite>(size, size, std::move(px));
  sprite->sliceBorder = radius;
  return sprite;
}

Bounds SpriteRenderer::bounds() const {
  const Vector3 s = object().lossyScale();
  // Half extents; abs keeps them positive when a negative scale mirrors the object.
  return {object().position(), {size.x * std::abs(s.x) / 2, size.y * std::abs(s.y) / 2, 0}};
}

Bounds Collider2D::bounds() const {
  const Vector3 s = object().lossyScale();
  // The offset keeps the sign of the scale, so it is mirrored with the object.
  const Vector3 centre = object().position() + Vector3{offset.x * s.x, offset.y * s.y, 0};
  return {centre, {size.x * std::abs(s.x) / 2, size.y * std::abs(s.y) / 2, 0}};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const { return bounds().ContainsXY(worldPoint); }

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (auto* collider : World::Current().colliders()) {
    if (!collider->isActiveAndEnabled() || !collider->OverlapPoint(worldPoint)) continue;
    const float z = collider->object().position().z;
    // Strictly nearer wins, so at equal z the collider listed first is kept.
    if (!best || z < bestZ) {
      best = collider;
      bestZ = z;
    }
  }
  return best;
}

}  // namespace engine
