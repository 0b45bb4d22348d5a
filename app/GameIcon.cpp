#include "app/GameIcon.h"

#include <algorithm>
#include <cmath>

#include "table/art/CardArt.h"

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// The sprite's colour at (u, v) in [0, 1], bilinear, premultiplied by alpha.
Rgba Sample(const engine::Sprite& sprite, float u, float v) {
  const float x = u * static_cast<float>(sprite.width()) - 0.5f, y = v * static_cast<float>(sprite.height()) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  Rgba out;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const int px = std::clamp(x0 + dx, 0, sprite.width() - 1), py = std::clamp(y0 + dy, 0, sprite.height() - 1);
      const float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const uint8_t* p = &sprite.pixels()[(static_cast<std::size_t>(py) * sprite.width() + px) * 4];
      const float a = p[3] / 255.f * w;
      out.r += p[0] / 255.f * a;
      out.g += p[1] / 255.f * a;
      out.b += p[2] / 255.f * a;
      out.a += a;
    }
  return out;
}

// Draws `sprite` tinted, `width` x `height` pixels, centred on (cx, cy), turned by `degrees`.
void Draw(engine::Picture& picture, const engine::Sprite& sprite, engine::Color tint, float cx, float cy,
          float width, float height, float degrees) {
  const float angle = degrees * 3.14159265f / 180.f, c = std::cos(angle), s = std::sin(angle);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Back into the sprite's frame: undo the turn, then the placement.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float u = (c * dx + s * dy) / width + 0.5f, v = (-s * dx + c * dy) / height + 0.5f;
      if (u < 0 || u > 1 || v < 0 || v > 1) continue;
      const Rgba src = Sample(sprite, u, v);
      if (src.a <= 0) continue;
      uint8_t* d = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      const float da = d[3] / 255.f, keep = 1 - src.a;
      const float outA = src.a + da * keep;
      auto blend = [&](int i, float value, float channelTint) {
        const float mixed = value * channelTint + d[i] / 255.f * da * keep;
        d[i] = static_cast<uint8_t>(std::lround(std::clamp(mixed / outA, 0.f, 1.f) * 255));
      };
      blend(0, src.r, tint.r);
      blend(1, src.g, tint.g);
      blend(2, src.b, tint.b);
      d[3] = static_cast<uint8_t>(std::lround(outA * 255));
    }
}

}  // namespace

namespace rummy {

namespace {

// The fan of two cards, scaled by `scale` about the picture's centre.
void DrawFan(engine::Picture& picture, float scale) {
  const float s = static_cast<float>(picture.width);
  auto at = [&](float share) { return (0.5f + (share - 0.5f) * scale) * s; };
  const float cardHeight = 0.82f * scale * s, cardWidth = cardHeight * CardArt::cardSize.x / CardArt::cardSize.y;
  Draw(picture, *CardArt::Back(), engine::Color::White(), at(0.40f), at(0.52f), cardWidth, cardHeight, -14);
  Draw(picture, *CardArt::Face(), CardArt::Colors()[0], at(0.58f), at(0.50f), cardWidth, cardHeight, 9);
  Draw(picture, *CardArt::JokerEmblem(), engine::Color::White(), at(0.58f), at(0.50f), 0.8f * cardWidth,
       0.8f * cardWidth, 9);
}

}  // namespace

engine::Picture DrawGameIcon(int size) {
  engine::Picture picture{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
  DrawFan(picture, 1);
  return picture;
}

engine::Picture DrawMaskableGameIcon(int size, engine::Color background) {
  engine::Picture picture{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size * 4, 255)};
  const auto channel = [](float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255)); };
  for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
    picture.rgba[at] = channel(background.r);
    picture.rgba[at + 1] = channel(background.g);
    picture.rgba[at + 2] = channel(background.b);
  }
  // A home screen cuts the icon to a circle, a rounded square or a drop: what lies within the
  // central circle of 0.8 of the width stays in every shape.
  DrawFan(picture, 0.68f);
  return picture;
}

}  // namespace rummy
