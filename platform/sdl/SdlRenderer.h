// Draws a world with an SDL renderer: the world sprites and texts through the main camera in
// z order (far first), then every canvas over the screen in hierarchy order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <SDL.h>

#include "platform/engine/Canvas.h"
#include "platform/engine/Math.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/TextureAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class World;
class SceneObject;
class Sprite;
class TextCache;
struct Picture;

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  // Records the world's frame; true when it differs from the frame last submitted.
  bool Record(World& world);
  // Draws the recorded frame onto the screen.
  void Submit();
  // The picture just drawn.
  Picture Capture();
  // Reads one pixel back, which waits until the frame's drawing has been done.
  void Finish();

 private:
  struct Texture {
    TexturePart texture;
    int version = -1, width = 0, height = 0;
    SDL_Surface* pixels = nullptr;  // kept for a sliced picture
    bool hollow = false;            // a sliced picture whose middle is wholly transparent
  };
  Texture* TextureOf(const Sprite& sprite);
  void DrawWorld(World& world);
  // `scale` is the product of the local scales down to the node: the scale animations of
  // interface elements (a dialog popping up, a bouncing button). `parentLayout` is the
  // parent's, when it has a RectTransform.
  void DrawNode(const SceneObject& node, float alpha, const Rect* clip, Vector2 scale = {1, 1},
                const RectTransform::Layout* parentLayout = nullptr);
  void DrawSprite(const Sprite* sprite, Rect screen, Color color, float angle, Vector2 scale = {1, 1});
  // A small sliced sprite cut once at this pixel size from its kept pixels and kept, so that
  // each use is one copy.
  TexturePart SlicedTexture(const Sprite& sprite, Texture& source, int width, int height);
  void TrimSliced();
  // A quad showing the part `uv` of the picture `texture` (or the colour alone) at `dst` (SDL
  // coordinates), turned by `angle` degrees counter-clockwise around its centre.
  void DrawQuad(const TexturePart& texture, float x, float y, float w, float h, Color color, float angle = 0,
                const SDL_FRect& uv = {0, 0, 1, 1});
  // A text under a scale animation is rendered at its unscaled size and drawn stretched, so
  // that the animation renders no text again. Its lines are broken already.
  void DrawText(const std::string& text, int pixelSize, bool bold, Rect box,
                int align, Color color, Vector2 scale = {1, 1});
  void SetClip(const Rect* clip);
  SDL_Renderer* renderer_;
  TextureAtlas atlas_;  // before the texts, which give their textures back to it
  std::unique_ptr<TextCache> texts_;
  DrawList recorded_, shown_;
  uint64_t texturesMade_ = 0;  // pictures and sliced sizes turned into textures so far
  std::map<uint64_t, Texture> textures_;
  struct Sliced {
    TexturePart texture;
    int version;
    int64_t lastUsed;
  };
  std::map<std::tuple<uint64_t, int, int>, Sliced> sliced_;
  int height_ = 0;
  int64_t frame_ = 0;
};

}  // namespace engine
