#include "app/GameIcon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const uint8_t* PixelAt(const engine::Picture& picture, int x, int y) {
  return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

// The distance of a pixel's centre from the picture's centre, in widths.
float FromCentre(const engine::Picture& picture, int x, int y) {
  const float half = static_cast<float>(picture.width) / 2;
  return std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) /
         static_cast<float>(picture.width);
}

TEST(GameIcon, LeavesTheCornersOfTheWindowIconClear) {
  const engine::Picture icon = rummy::DrawGameIcon(64);
  EXPECT_EQ(PixelAt(icon, 0, 0)[3], 0);
  EXPECT_EQ(PixelAt(icon, 63, 63)[3], 0);
  EXPECT_EQ(PixelAt(icon, 32, 32)[3], 255);
}

// A home screen cuts a maskable icon down to as little as the central circle of 0.8 of its width:
// the cards lie within it, and the rest is the opaque background.
TEST(GameIcon, MaskableIconKeepsTheCardsInsideTheSafeCircleOnAnOpaqueBackground) {
  const engine::Color background{11 / 255.f, 61 / 255.f, 42 / 255.f, 1};
  const engine::Picture icon = rummy::DrawMaskableGameIcon(192, background);
  int drawnInside = 0;
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      const uint8_t* p = PixelAt(icon, x, y);
      ASSERT_EQ(p[3], 255) << x << "," << y;
      const bool isBackground = p[0] == 11 && p[1] == 61 && p[2] == 42;
      if (FromCentre(icon, x, y) > 0.4f)
        ASSERT_TRUE(isBackground) << "card outside the safe circle at " << x << "," << y;
      else if (!isBackground)
        ++drawnInside;
    }
  EXPECT_GT(drawnInside, icon.width * icon.height / 4);
}

}  // namespace
