#include "table/art/CardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rummy {
namespace {

using engine::Color;

constexpr float kPi = 3.14159265358979f;
// The face and the back share one size, close to the card's shape (0.95 x 1.35).
constexpr int kCardWidth = 128, kCardHeight = 182;
constexpr float kCornerRadius = 13;

// A picture being drawn: premultiplied colours, rows top to bottom, coordinates in pixels with
// pixel centres at half units.
class Raster {
 public:
  Raster(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  // Paints the colour that `shade(x, y)` returns for each pixel centre over what is there; its
  // alpha carries the shape's coverage.
  template <class Shade>
  void Paint(Shade shade) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const Color c = shade(x + 0.5f, y + 0.5f);
        if (c.a <= 0) continue;
        Color& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
        d = {c.r * c.a + d.r * (1 - c.a), c.g * c.a + d.g * (1 - c.a), c.b * c.a + d.b * (1 - c.a),
             c.a + d.a * (1 - c.a)};
      }
  }

  std::shared_ptr<engine::Sprite> ToSprite() const {
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (const Color& p : pixels_) {
      const float a = p.a > 0 ? p.a : 1;
      rgba.insert(rgba.end(), {byte(p.r / a), byte(p.g / a), byte(p.b / a), byte(p.a)});
    }
    return std::make_shared<engine::Sprite>(width_, height_, std::move(rgba));
  }

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Grey(float v) { return {v, v, v, 1}; }

// Signed distance (negative inside) to a rounded rectangle centred on (cx, cy).
float RoundedBox(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
  const float qx = std::abs(x - cx) - (halfWidth - radius), qy = std::abs(y - cy) - (halfHeight - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the outline of a whole card picture; adding an inset gives the concentric
// outline that far inside.
float CardOutline(float x, float y) {
  return RoundedBox(x, y, kCardWidth / 2.0f, kCardHeight / 2.0f, kCardWidth / 2.0f, kCardHeight / 2.0f,
                    kCornerRadius);
}

// Coverage of a pixel by a shape from its signed distance: a one-pixel ramp at the edge.
float Inside(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
// Coverage by a line of `width` along the outline.
float OnLine(float distance, float width) { return std::clamp(width / 2 + 0.5f - std::abs(distance), 0.0f, 1.0f); }

// Distance from `v` to the nearest multiple of `step`.
float ToGrid(float v, float step) { return std::abs(v - std::round(v / step) * step); }

struct Point {
  float x, y;
};

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(const std::vector<Point>& polygon, float x, float y) {
  float best = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[j], b = polygon[i];
    const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex) inside = !inside;
  }
  return inside ? -best : best;
}

std::vector<Point> Star(Point centre, float outerRadius, float innerRadius) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    const float angle = kPi * i / 5;  // from straight up, clockwise on the picture
    const float r = i % 2 == 0 ? outerRadius : innerRadius;
    points.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
  }
  return points;
}

std::shared_ptr<engine::Sprite> DrawFace() {
  Raster face(kCardWidth, kCardHeight);
  face.Paint([](float x, float y) { return WithAlpha(Grey(0.50f), Inside(CardOutline(x, y))); });
  // A faint fall of light from the top keeps the face from looking flat.
  face.Paint([](float x, float y) {
    return WithAlpha(Grey(1.0f - 0.07f * y / kCardHeight), Inside(CardOutline(x, y) + 2.5f));
  });
  face.Paint([](float x, float y) { return WithAlpha(Grey(0.80f), OnLine(CardOutline(x, y) + 6.5f, 1.3f)); });
  return face.ToSprite();
}

std::shared_ptr<engine::Sprite> DrawBack() {
  const Color rim = Grey(0.45f), border{0.97f, 0.95f, 0.90f, 1}, field{0.50f, 0.06f, 0.11f, 1},
              lattice{0.76f, 0.20f, 0.25f, 1}, gold{0.93f, 0.76f, 0.38f, 1};
  constexpr float kCell = 15, kLine = 2.6f;
  Raster back(kCardWidth, kCardHeight);
  back.Paint([&](float x, float y) { return WithAlpha(rim, Inside(CardOutline(x, y))); });
  back.Paint([&](float x, float y) { return WithAlpha(border, Inside(CardOutline(x, y) + 1.5f)); });
  back.Paint([&](float x, float y) {
    // Diagonal lines both ways through the centre, with a gold dot in every diamond.
    const float u = (x - kCardWidth / 2.0f + y - kCardHeight / 2.0f) / std::sqrt(2.0f);
    const float v = (x - kCardWidth / 2.0f - y + kCardHeight / 2.0f) / std::sqrt(2.0f);
    const float toLine = std::min(ToGrid(u, kCell), ToGrid(v, kCell));
    const float toDot = std::hypot(ToGrid(u + kCell / 2, kCell), ToGrid(v + kCell / 2, kCell));
    Color c = Color::Lerp(field, lattice, OnLine(toLine, kLine));
    c = Color::Lerp(c, gold, Inside(toDot - 2.2f));
    return WithAlpha(c, Inside(CardOutline(x, y) + 7));
  });
  back.Paint([&](float x, float y) { return WithAlpha(gold, OnLine(CardOutline(x, y) + 11, 1.6f)); });
  return back.ToSprite();
}

std::shared_ptr<engine::Sprite> DrawJokerEmblem() {
  constexpr int kSize = 128;
  constexpr float kOuter = 61, kInner = 27;
  // The star's box is centred: its lowest points lie cos(36°) of the radius below the centre.
  const Point centre{kSize / 2.0f, kSize / 2.0f + kOuter * (1 - std::cos(kPi / 5)) / 2};
  const std::vector<Point> star = Star(centre, kOuter, kInner);
  const Color arms[5] = {{0.93f, 0.27f, 0.24f, 1}, {0.99f, 0.73f, 0.10f, 1}, {0.22f, 0.66f, 0.32f, 1},
                         {0.22f, 0.45f, 0.92f, 1}, {0.62f, 0.32f, 0.78f, 1}};
  auto armColour = [&](float x, float y) {
    const float angle = std::atan2(x - centre.x, centre.y - y);  // 0 up, clockwise
    const int arm = static_cast<int>(std::floor((angle + kPi / 5) / (2 * kPi / 5)) + 5) % 5;
    // White at the heart, fading into the arm's colour towards its tip.
    const float fromCentre = std::hypot(x - centre.x, y - centre.y) / kOuter;
    return Color::Lerp(Color::White(), arms[arm], std::clamp((fromCentre - 0.15f) * 1.6f, 0.0f, 1.0f));
  };
  Raster emblem(kSize, kSize);
  emblem.Paint([&](float x, float y) {
    return WithAlpha({0.16f, 0.12f, 0.20f, 1}, Inside(PolygonDistance(star, x, y) - 1.5f));
  });
  emblem.Paint([&](float x, float y) {
    // The arms meet in sharp seams: four samples per pixel smooth them.
    Color sum{};
    for (float dy : {-0.25f, 0.25f})
      for (float dx : {-0.25f, 0.25f}) {
        const Color c = armColour(x + dx, y + dy);
        sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4, 1};
      }
    return WithAlpha(sum, Inside(PolygonDistance(star, x, y) + 1.5f));
  });
  return emblem.ToSprite();
}

// The shadow is soft, so half the face's pixels do: the card's outline at half size inside a
// margin that the blur fades out in.
constexpr int kShadowMargin = 6, kShadowWidth = kCardWidth / 2 + 2 * kShadowMargin,
              kShadowHeight = kCardHeight / 2 + 2 * kShadowMargin;

std::shared_ptr<engine::Sprite> DrawShadow() {
  constexpr int kWidth = kShadowWidth, kHeight = kShadowHeight, kMargin = kShadowMargin;
  Raster shadow(kWidth, kHeight);
  shadow.Paint([](float x, float y) {
    const float d = RoundedBox(x, y, kWidth / 2.0f, kHeight / 2.0f, kCardWidth / 4.0f, kCardHeight / 4.0f,
                               kCornerRadius / 2);
    const float fade = std::clamp(0.5f - d / kMargin, 0.0f, 1.0f);
    return WithAlpha(Color::Black(), 0.38f * fade * fade);
  });
  return shadow.ToSprite();
}

}  // namespace

std::shared_ptr<engine::Sprite> CardArt::Face() {
  static const auto sprite = DrawFace();
  return sprite;
}

std::shared_ptr<engine::Sprite> CardArt::Back() {
  static const auto sprite = DrawBack();
  return sprite;
}

std::shared_ptr<engine::Sprite> CardArt::JokerEmblem() {
  static const auto sprite = DrawJokerEmblem();
  return sprite;
}

std::shared_ptr<engine::Sprite> CardArt::Shadow() {
  static const auto sprite = DrawShadow();
  return sprite;
}

engine::Vector2 CardArt::ShadowSize() {
  return {cardSize.x * kShadowWidth / (kCardWidth / 2.0f), cardSize.y * kShadowHeight / (kCardHeight / 2.0f)};
}

std::array<engine::Color, 5> CardArt::Colors() {
  return {{{1.00f, 0.96f, 0.86f, 1},
           {0.93f, 0.40f, 0.36f, 1},
           {0.40f, 0.82f, 0.64f, 1},
           {0.50f, 0.68f, 0.98f, 1},
           {1.00f, 0.83f, 0.30f, 1}}};
}

}  // namespace rummy
