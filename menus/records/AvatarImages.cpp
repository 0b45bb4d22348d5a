/*
 * Paints four faces pixel by pixel into RGBA buffers and hands them out by index. Default() builds
 * the set on its first call and returns that same shared set afterwards, so a change to its
 * Sprites reaches every holder.
 */
#include "menus/records/AvatarImages.h"

#include <algorithm>
#include <cmath>

namespace rummy {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// A smiling face on a disc of `skin` with a band of `hair` on top, antialiased at the rims.
std::shared_ptr<engine::Sprite> DrawFace(Rgb disc, Rgb hair) {
  constexpr int kSize = 128;
  constexpr float kCentre = kSize / 2.0f, kRadius = kSize / 2.0f - 2;
  const Rgb skin{246, 214, 180}, ink{60, 45, 40};
  std::vector<uint8_t> rgba(kSize * kSize * 4, 0);
  // Falls from 1 to 0 across one pixel around the rim: for radius 62, distance 61.5 gives 1, 62
  // gives 0.5 and 62.5 gives 0.
  auto coverage = [](float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured at the pixel's middle, so x = 0 gives -63.5 and x = 127 gives 63.5, which keeps
      // the face symmetric.
      const float px = x + 0.5f - kCentre, py = y + 0.5f - kCentre;
      const float d = std::hypot(px, py);
      const float alpha = coverage(d, kRadius);
      if (alpha <= 0) continue;
      // Later tests paint over earlier ones, so their order matters: disc, face, hair, then eyes
      // and smile.
      Rgb c = disc;
      const float faceD = std::hypot(px, py - 6);
      if (faceD < 38) c = skin;
      if (faceD < 38 && py < -14 && std::hypot(px, py + 8) < 40) c = hair;
      const bool eye = std::hypot(std::abs(px) - 13, py + 2) < 4.5f;
      const float smileD = std::hypot(px, py - 10);
      const bool smile = py > 14 && smileD > 15 && smileD < 19 && std::abs(px) < 14;
      if (eye || smile) c = ink;
      uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = static_cast<uint8_t>(alpha * 255);
    }
  }
  return std::make_shared<engine::Sprite>(kSize, kSize, std::move(rgba));
}

}  // namespace

std::shared_ptr<engine::Sprite> AvatarImages::Get(int playerIndex) const {
  if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= Sprites.size()) return nullptr;
  return Sprites[static_cast<std::size_t>(playerIndex)];
}

std::shared_ptr<AvatarImages> AvatarImages::Default() {
  static const std::shared_ptr<AvatarImages> images = [] {
    auto set = std::make_shared<AvatarImages>();
    set->Sprites = {DrawFace({70, 140, 220}, {110, 70, 40}), DrawFace({220, 80, 70}, {40, 40, 40}),
                    DrawFace({80, 170, 90}, {200, 160, 60}), DrawFace({230, 190, 60}, {150, 60, 30})};
    return set;
  }();
  return images;
}

}  // namespace rummy
