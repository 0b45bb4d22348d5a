// Pictures and the world-space things that show them: sprites with a tint and world bounds,
// text labels in the world (the values on cards), and 2D colliders for taps on world objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// A picture: an image file from the assets or pixels made by code. Front ends upload it to
// the graphics device on first use, and again when `version` changes.
class Sprite {
 public:
  // RGBA8 pixels, rows top to bottom.
  Sprite(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Sprite> FromFile(std::string path);
  // White rectangle with rounded corners and, when `border` > 0, a darker rim; drawn as nine
  // slices so that corners keep their shape when stretched.
  static std::shared_ptr<Sprite> RoundedRect(int radius, int border = 0, Color rim = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  const std::string& path() const { return path_; }
  uint64_t id() const { return id_; }
  int version() const { return version_; }
  // Width of the edge kept unstretched when drawn sliced; 0 stretches the whole picture.
  int sliceBorder = 0;
  void Replace(std::vector<uint8_t> rgba);

 private:
  Sprite() = default;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  std::string path_;
  uint64_t id_ = 0;
  int version_ = 0;
};

// Draws a sprite (or a plain rectangle) of `size` world units, centred on its object, scaled
// by the object's world scale and tinted with `color`. Smaller z is nearer the viewer.
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  Vector2 size{1, 1};
  Bounds bounds() const;
};

enum class TextAlign { Left, Center, Right };

// Text drawn in the world, centred on its object; `fontSize` is the height of a line in world
// units.
class WorldText : public Component {
 public:
  std::string text;
  float fontSize = 0.3f;
  Color color = Color::Black();
  bool bold = false;
};

// A box in the world (`size` in local units, centred on the object) that answers point queries.
class Collider2D : public Component {
 public:
  Vector2 size{1, 1};
  Vector2 offset;
  Bounds bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
};

// Receives taps on the collider of its object (world taps that no interface element took).
class WorldTapHandler {
 public:
  virtual ~WorldTapHandler() = default;
  virtual void OnWorldTap(Vector2 worldPoint) = 0;
};

struct Physics2D {
  // The active collider containing the point that is nearest the viewer (smallest z).
  static Collider2D* OverlapPoint(Vector2 worldPoint);
};

}  // namespace engine
