#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/TextCache.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct WorldItem {
  float z;
  const SpriteRenderer* sprite;
  const WorldText* text;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(std::make_unique<TextCache>(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
  for (auto& [key, s] : sliced_) SDL_DestroyTexture(s.texture);
}

SdlRenderer::Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
  Texture& t = textures_[sprite.id()];
  if (t.version == sprite.version()) return t.texture ? &t : nullptr;
  SDL_Surface* surface = nullptr;
  if (!sprite.path().empty()) {
    surface = IMG_Load(sprite.path().c_str());
    if (!surface) zolb::core::Log::Warning("Picture " + sprite.path() + " cannot be loaded: " + IMG_GetError());
  } else if (sprite.width() > 0 && sprite.height() > 0) {
    surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels().data()), sprite.width(),
                                                 sprite.height(), 32, sprite.width() * 4, SDL_PIXELFORMAT_RGBA32);
  }
  if (t.texture) SDL_DestroyTexture(t.texture);
  t = {nullptr, sprite.version(), 0, 0};
  if (!surface) return nullptr;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  ++texturesMade_;
  t.width = surface->w;
  t.height = surface->h;
  SDL_FreeSurface(surface);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    // Generated pictures are small and stretched; smooth scaling keeps their edges soft.
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t.texture ? &t : nullptr;
}

bool SdlRenderer::Record(World& world) {
  ++frame_;
  height_ = world.screenHeight();
  Camera* camera = world.mainCamera();
  const Color bg = camera ? camera->backgroundColor : Color::Black();
  recorded_.Begin({Byte(bg.r), Byte(bg.g), Byte(bg.b), 255});
  auto drawCanvases = [&](bool behindWorld) {
    for (const Canvas* canvas : world.canvases())
      if (canvas->isActiveAndEnabled() && canvas->behindWorld == behindWorld) DrawNode(canvas->object(), 1, nullptr);
  };
  drawCanvases(true);
  if (camera) DrawWorld(world);
  drawCanvases(false);
  // Taken at the end: textures made while recording count too.
  recorded_.SetTextureGeneration(texturesMade_ + texts_->made());
  texts_->Trim(frame_);
  TrimSliced();
  return !recorded_.SameAs(shown_);
}

void SdlRenderer::Submit() {
  recorded_.Submit(renderer_);
  std::swap(recorded_, shown_);
}

void SdlRenderer::TrimSliced() {
  // Sizes not drawn for two seconds (a resized window, a finished animation) are dropped.
  for (auto it = sliced_.begin(); it != sliced_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = sliced_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::DrawWorld(World& world) {
  const Camera& camera = *world.mainCamera();
  std::vector<WorldItem> items;
  items.reserve(world.sprites().size() + world.worldTexts().size());
  for (const auto* s : world.sprites())
    if (s->isActiveAndEnabled()) items.push_back({s->object().position().z, s, nullptr});
  for (const auto* t : world.worldTexts())
    if (t->isActiveAndEnabled()) items.push_back({t->object().position().z, nullptr, t});
  // Far first, so that nearer things (smaller z) are drawn over them.
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });
  const float ppu = camera.pixelsPerUnit();
  for (const WorldItem& item : items) {
    const SceneObject& o = item.sprite ? item.sprite->object() : item.text->object();
    const Vector3 centre = camera.WorldToScreenPoint(o.position());
    if (item.sprite) {
      const Bounds b = item.sprite->bounds();
      const Rect r{centre.x - b.extents.x * ppu, centre.y - b.extents.y * ppu, b.extents.x * 2 * ppu,
                   b.extents.y * 2 * ppu};
      DrawSprite(item.sprite->sprite.get(), r, item.sprite->color, o.rotation().ZDegrees());
    } else {
      const int px = static_cast<int>(std::lround(item.text->fontSize * ppu * std::abs(o.lossyScale().y)));
      DrawText(item.text->text, px, item.text->bold, 0, {centre.x, centre.y, 0, 0}, 1, item.text->color);
    }
  }
}

void SdlRenderer::DrawNode(const SceneObject& node, float alpha, const Rect* clip) {
  if (!node.activeSelf()) return;
  if (auto* group = node.GetComponent<CanvasGroup>()) alpha *= group->alpha;
  if (alpha <= 0.001f) return;
  auto* rect = node.GetComponent<RectTransform>();
  Rect box = rect ? rect->worldRect() : Rect{};
  if (node.localScale.x == 0 || node.localScale.y == 0) return;  // shrunk away, children too
  if (auto* image = node.GetComponent<Image>(); image && image->enabled()) {
    Color c = image->color;
    const Sprite* sprite = image->sprite.get();
    for (const auto& component : node.components())
      if (auto* s = dynamic_cast<const Selectable*>(component.get()); s && s->targetGraphic == image) {
        c = Multiply(c, s->currentTint());
        if (auto state = s->currentSprite()) sprite = state.get();
      }
    c.a *= alpha;
    if (sprite && image->preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
      const float aspect = float(sprite->width()) / float(sprite->height());
      const float w = std::min(box.width, box.height * aspect), h = w / aspect;
      box = {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
    }
    DrawSprite(sprite, box, c, 0);
  }
  if (auto* text = node.GetComponent<Text>(); text && text->enabled()) {
    Color c = text->color;
    c.a *= alpha;
    const int px = static_cast<int>(std::lround(text->fontSize * rect->pixelScale()));
    DrawText(text->text, px, text->bold, text->wrap ? static_cast<int>(box.width) : 0, box,
             static_cast<int>(text->alignment), c);
  }
  Rect inner;
  if (node.GetComponent<RectMask>()) {
    inner = clip ? clip->Intersect(box) : box;
    clip = &inner;
  }
  for (const auto& child : node.children()) {
    SetClip(clip);
    DrawNode(*child, alpha, clip);
  }
  SetClip(clip);
}

void SdlRenderer::SetClip(const Rect* clip) {
  std::optional<SDL_Rect> r;
  if (clip)
    r = SDL_Rect{static_cast<int>(clip->x), static_cast<int>(height_ - clip->yMax()),
                 static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
  recorded_.Clip(r);
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, float x, float y, float w, float h, Color c, float angle) {
  SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  if (angle != 0) {
    const float cx = x + w / 2, cy = y + h / 2;
    const float rad = angle * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    for (auto& p : corners) {
      const float dx = p.x - cx, dy = p.y - cy;
      // Counter-clockwise on the screen, whose y axis points down.
      p = {cx + dx * cs + dy * sn, cy - dx * sn + dy * cs};
    }
  }
  recorded_.Add(texture, corners, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

void SdlRenderer::DrawSprite(const Sprite* sprite, Rect r, Color c, float angle) {
  // Screen rectangles have y up; SDL's have y down.
  const SDL_FRect dst{r.x, static_cast<float>(height_) - r.yMax(), r.width, r.height};
  Texture* t = sprite ? TextureOf(*sprite) : nullptr;
  if (!t || sprite->sliceBorder <= 0 || angle != 0) {
    DrawQuad(t ? t->texture : nullptr, dst.x, dst.y, dst.w, dst.h, c, angle);
    return;
  }
  const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  if (w <= 0 || h <= 0) return;
  // Drawn at its own size on whole pixels, so the cheapest sampling gives the exact picture.
  if (SDL_Texture* sliced = SlicedTexture(*sprite, *t, w, h))
    DrawQuad(sliced, std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h), c);
}

SDL_Texture* SdlRenderer::SlicedTexture(const Sprite& sprite, Texture& source, int width, int height) {
  const auto key = std::make_tuple(sprite.id(), width, height);
  if (auto it = sliced_.find(key); it != sliced_.end() && it->second.version == sprite.version()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return nullptr;
  ++texturesMade_;
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
  // Drawn at once (a texture target has no clipping); the screen's frame is only recorded.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(source.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(source.texture, 255);
  // The pieces replace the cleared pixels instead of blending over them.
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
  // Nine slices: corners at their own size (smaller when the rectangle is small), edges
  // stretched one way, the middle both ways.
  const int b = sprite.sliceBorder;
  const float e = std::min({static_cast<float>(b), width / 2.0f, height / 2.0f});
  const int sx[4] = {0, b, source.width - b, source.width};
  const int sy[4] = {0, b, source.height - b, source.height};
  const float dx[4] = {0, e, width - e, static_cast<float>(width)};
  const float dy[4] = {0, e, height - e, static_cast<float>(height)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const SDL_FRect part{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (part.w > 0 && part.h > 0 && src.w > 0 && src.h > 0) SDL_RenderCopyF(renderer_, source.texture, &src, &part);
    }
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  if (auto it = sliced_.find(key); it != sliced_.end()) SDL_DestroyTexture(it->second.texture);
  sliced_[key] = {target, sprite.version(), frame_};
  return target;
}

void SdlRenderer::DrawText(const std::string& text, int pixelSize, bool bold, int wrapWidth, Rect box, int align,
                           Color c) {
  const TextCache::Entry* e = texts_->Get(text, pixelSize, bold, wrapWidth, frame_);
  if (!e) return;
  const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
  float x = box.x + (box.width - w) / 2;  // centred
  if (align == 0) x = box.x;
  if (align == 2) x = box.xMax() - w;
  const float top = static_cast<float>(height_) - (box.y + box.height / 2) - h / 2;
  DrawQuad(e->texture, std::round(x), std::round(top), w, h, c);
}

Picture SdlRenderer::Capture() {
  Picture picture;
  SDL_GetRendererOutputSize(renderer_, &picture.width, &picture.height);
  picture.rgba.resize(static_cast<std::size_t>(picture.width * picture.height * 4));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), picture.width * 4) != 0) {
    zolb::core::Log::Exception(std::string("The frame cannot be read: ") + SDL_GetError());
    picture = {};
  }
  return picture;
}

void SdlRenderer::Finish() {
  uint8_t pixel[4];
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgba[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Picture::SavePng(const std::string& path) const {
  SDL_Surface* surface =
      rgba.empty() ? nullptr
                   : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) zolb::core::Log::Exception("Screenshot " + path + " cannot be written: " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
