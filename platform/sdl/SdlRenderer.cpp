/*
 * Turns the world into a frame in two steps: Record walks the canvases and the world's objects and
 * writes quads into `recorded_`, and Submit draws that list and makes it the one shown. Sprites
 * and texts alike end in DrawQuad, with pictures from TextureOf or SlicedTexture and texts from
 * the text cache, which shares the atlas. The caches rely on `frame_`, which Record advances, to
 * tell what is still in use. Record comes before Submit, and its result tells whether the new
 * frame differs from the one shown.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/NineSlice.h"
#include "platform/sdl/TextCache.h"

namespace engine {
namespace {

// Clamped, then rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Sliced pictures up to this size (cards, buttons) are cut once per size and kept.
constexpr float kMostPixelsCut = 128 * 128;

// The texture coordinates of the middle of a one-pixel picture.
SDL_FPoint TexelCentre(const TexturePart& part) {
  const SDL_FRect uv = part.Map({0.5f, 0.5f, 0, 0});
  return {uv.x, uv.y};
}

// Whether the middle of a sliced picture (ARGB8888), inside its border, is wholly
// transparent: a frame around nothing, whose stretched middle need not be drawn.
bool HollowMiddle(SDL_Surface* pixels, int border) {
  // A border of 8 in a picture 16 pixels wide leaves no middle, which does not count as hollow.
  if (pixels->w <= 2 * border || pixels->h <= 2 * border) return false;
  SDL_LockSurface(pixels);
  bool hollow = true;
  for (int y = border; hollow && y < pixels->h - border; ++y) {
    // Rows are stepped by the pitch, which may be more than the width in bytes; the top eight bits
    // of a pixel are its alpha.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    for (int x = border; hollow && x < pixels->w - border; ++x) hollow = (row[x] >> 24) == 0;
  }
  SDL_UnlockSurface(pixels);
  return hollow;
}

// Something to draw in the world, with its depth. One of the two pointers is set and the other
// null; DrawWorld branches on `sprite`.
struct WorldItem {
  float z;
  const SpriteRenderer* sprite;
  const WorldText* text;
};

}  // namespace

// Both lists get the white texel, since Submit swaps them and either may be the next one recorded.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), texts_(std::make_unique<TextCache>(atlas_)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (const TexturePart& white = atlas_.White())
    for (DrawList* list : {&recorded_, &shown_}) list->DrawColoursFrom(white.texture, TexelCentre(white));
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, t] : textures_) {
    atlas_.Release(t.texture);
    SDL_FreeSurface(t.pixels);
  }
  for (auto& [key, s] : sliced_) atlas_.Release(s.texture);
}

// The sprite's texture, made again when its version is no longer the one kept. A failed load is
// remembered with its version, so a missing file is tried and logged once per version, not in
// every frame.
SdlRenderer::Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
  Texture& t = textures_[sprite.id()];
  if (t.version == sprite.version()) return t.texture ? &t : nullptr;
  SDL_Surface* surface = nullptr;
  if (!sprite.path().empty()) {
    surface = IMG_Load(sprite.path().c_str());
    if (!surface) zolb::core::Log::Warning("Picture " + sprite.path() + " cannot be loaded: " + IMG_GetError());
  } else if (sprite.width() > 0 && sprite.height() > 0) {
    // The surface borrows the sprite's bytes, four a pixel without padding; freeing it below
    // leaves them alone.
    surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels().data()), sprite.width(),
                                                 sprite.height(), 32, sprite.width() * 4, SDL_PIXELFORMAT_RGBA32);
  }
  // The old texture and pixels are given back before the entry is reset, which would lose them.
  // This happens even if the new picture could not be loaded.
  atlas_.Release(t.texture);
  SDL_FreeSurface(t.pixels);
  t = {};
  t.version = sprite.version();
  if (!surface) return nullptr;
  // A sliced picture is cut into its sizes from its pixels, kept in the textures' format; its
  // pieces replace the pixels they are cut onto instead of blending over them.
  if (sprite.sliceBorder > 0 && (t.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0))) {
    SDL_SetSurfaceBlendMode(t.pixels, SDL_BLENDMODE_NONE);
    t.hollow = HollowMiddle(t.pixels, sprite.sliceBorder);
  }
  t.texture = atlas_.Make(t.pixels ? t.pixels : surface);
  ++texturesMade_;
  t.width = surface->w;
  t.height = surface->h;
  SDL_FreeSurface(surface);
  return t.texture ? &t : nullptr;
}

// Canvases behind the world are recorded first, then the world, then the other canvases, so that
// each layer covers the one before. Without a camera the background is black and the world is left
// out, but the canvases are still drawn.
bool SdlRenderer::Record(World& world) {
  ++frame_;
  height_ = world.screenHeight();
  Camera* camera = world.mainCamera();
  const Color bg = camera ? camera->backgroundColor : Color::Black();
  recorded_.Begin({Byte(bg.r), Byte(bg.g), Byte(bg.b), 255}, world.screenWidth(), height_);
  auto drawCanvases = [&](bool behindWorld) {
    for (const Canvas* canvas : world.canvases())
      if (canvas->isActiveAndEnabled() && canvas->behindWorld == behindWorld) DrawNode(canvas->object(), 1, nullptr);
  };
  drawCanvases(true);
  if (camera) DrawWorld(world);
  drawCanvases(false);
  // Taken at the end: textures made while recording count too.
  recorded_.SetTextureGeneration(texturesMade_ + texts_->made());
  // Trimming waits until everything is recorded: what this frame used is marked with its number by
  // then, so the textures that `recorded_` points to are kept.
  texts_->Trim(frame_);
  TrimSliced();
  return !recorded_.SameAs(shown_);
}

// After the swap the list just drawn is what the next Record compares with, and the older one is
// free to be filled. A second Submit without a Record between would draw that older frame.
void SdlRenderer::Submit() {
  recorded_.Submit(renderer_);
  std::swap(recorded_, shown_);
}

void SdlRenderer::TrimSliced() {
  // Sizes not drawn for two seconds (a resized window, a finished animation) are dropped.
  for (auto it = sliced_.begin(); it != sliced_.end();) {
    // A size last used in frame 100 stays through frame 220 and goes in frame 221.
    if (frame_ - it->second.lastUsed > 120) {
      atlas_.Release(it->second.texture);
      it = sliced_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sprites and texts are sorted together by depth. The sort is stable: at equal z the sprites come
// before the texts, and each kind keeps the world's order. The world must have a main camera,
// which Record checks.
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
      // Extents are half sizes: 0.5 at 100 pixels per unit starts 50 pixels left of the centre and
      // is 100 wide.
      const Rect r{centre.x - b.extents.x * ppu, centre.y - b.extents.y * ppu, b.extents.x * 2 * ppu,
                   b.extents.y * 2 * ppu};
      DrawSprite(item.sprite->sprite.get(), r, item.sprite->color, o.rotation().ZDegrees());
    } else {
      // The text is made at its final size, not scaled when drawn: a font size of 0.5 at 100
      // pixels per unit and a scale of 2 gives 100 pixels.
      const int px = static_cast<int>(std::lround(item.text->fontSize * ppu * std::abs(o.lossyScale().y)));
      // A box without size and alignment 1 make DrawText centre the text on this point.
      DrawText(item.text->text, px, item.text->bold, {centre.x, centre.y, 0, 0}, 1, item.text->color);
    }
  }
}

// Draws a node's image, then its text, then its children over both. Alpha, clip and scale come
// down from the parent, and a node that is inactive, almost transparent or scaled to zero ends its
// whole branch. `scale` is the product of the local scales on the way down; the layout's rectangle
// is taken as already including it, which is why the text fitting divides by it.
void SdlRenderer::DrawNode(const SceneObject& node, float alpha, const Rect* clip, Vector2 scale,
                           const RectTransform::Layout* parentLayout) {
  if (!node.activeSelf()) return;
  if (auto* group = node.GetComponent<CanvasGroup>()) alpha *= group->alpha;
  if (alpha <= 0.001f) return;
  auto* rect = node.GetComponent<RectTransform>();
  const RectTransform::Layout layout =
      !rect ? RectTransform::Layout{} : parentLayout ? rect->ComputeLayout(*parentLayout) : rect->ComputeLayout();
  Rect box = layout.rect;
  if (node.localScale.x == 0 || node.localScale.y == 0) return;  // shrunk away, children too
  scale = {scale.x * std::abs(node.localScale.x), scale.y * std::abs(node.localScale.y)};
  if (auto* image = node.GetComponent<Image>(); image && image->enabled()) {
    Color c = image->color;
    const Sprite* sprite = image->sprite.get();
    for (const auto& component : node.components())
      if (auto* s = dynamic_cast<const Selectable*>(component.get()); s && s->targetGraphic == image) {
        // A control on the same node tints the image it has as its target, and the picture of its
        // current state replaces the image's own.
        c = Multiply(c, s->currentTint());
        if (auto state = s->currentSprite()) sprite = state.get();
      }
    c.a *= alpha;
    if (sprite && image->preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
      // A 200 x 100 picture in a 100 x 100 box: the aspect is 2, w = min(100, 200) = 100 and h =
      // 50, which leaves 25 pixels above and below.
      const float aspect = float(sprite->width()) / float(sprite->height());
      const float w = std::min(box.width, box.height * aspect), h = w / aspect;
      box = {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
    }
    DrawSprite(sprite, box, c, 0, scale);
  }
  if (auto* text = node.GetComponent<Text>(); text && text->enabled()) {
    Color c = text->color;
    c.a *= alpha;
    // Fitted at the unscaled size, so that a scale animation neither refits nor redraws it.
    const FittedText& fitted = texts_->Fit(text->text, text->FittingSizes(layout.scale.y / scale.y), text->bold,
                                           text->wrap, box.width / scale.x, box.height / scale.y, frame_);
    DrawText(fitted.Joined(), fitted.pixelSize, text->bold, box, static_cast<int>(text->alignment), c, scale);
  }
  // Declared outside the `if` because the children are handed a pointer to it. The node's own
  // image and text are recorded by now, so its mask cuts the children alone.
  Rect inner;
  if (node.GetComponent<RectMask>()) {
    inner = clip ? clip->Intersect(box) : box;
    clip = &inner;
  }
  for (const auto& child : node.children()) {
    // A child with a mask leaves its own clip set when it returns, so the clip is set again before
    // each sibling.
    SetClip(clip);
    DrawNode(*child, alpha, clip, scale, rect ? &layout : nullptr);
  }
  SetClip(clip);
}

// Turns a rectangle with y up into SDL's, with y down: in a frame 600 high, a clip from y 100 to
// 300 starts at 300 and is 200 high. Null ends the clipping.
void SdlRenderer::SetClip(const Rect* clip) {
  std::optional<SDL_Rect> r;
  if (clip)
    r = SDL_Rect{static_cast<int>(clip->x), static_cast<int>(height_ - clip->yMax()),
                 static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
  recorded_.Clip(r);
}

// Records one quad given in SDL coordinates, turned about its centre by `angle` degrees. `uv` is
// relative to the picture; Map takes it to the picture's place in its texture. An empty part draws
// the colour alone.
void SdlRenderer::DrawQuad(const TexturePart& texture, float x, float y, float w, float h, Color c, float angle,
                           const SDL_FRect& uv) {
  SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  if (angle != 0) {
    const float cx = x + w / 2, cy = y + h / 2;
    const float rad = angle * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    // At 90 degrees a corner 10 to the right of the centre (dx 10, dy 0) goes to 10 above it.
    for (auto& p : corners) {
      const float dx = p.x - cx, dy = p.y - cy;
      // Counter-clockwise on the screen, whose y axis points down.
      p = {cx + dx * cs + dy * sn, cy - dx * sn + dy * cs};
    }
  }
  recorded_.Add(texture.texture, corners, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, texture ? texture.Map(uv) : uv);
}

// Draws a sprite in one of three ways: as a single quad when it is unsliced or turned, as separate
// pieces, or as a quad of a texture cut for this size. Without a sprite or a texture the rectangle
// is filled with the colour.
void SdlRenderer::DrawSprite(const Sprite* sprite, Rect r, Color c, float angle, Vector2 scale) {
  // Screen rectangles have y up; SDL's have y down.
  SDL_FRect dst{r.x, static_cast<float>(height_) - r.yMax(), r.width, r.height};
  Texture* t = sprite ? TextureOf(*sprite) : nullptr;
  if (!t || sprite->sliceBorder <= 0 || angle != 0) {
    DrawQuad(t ? t->texture : TexturePart{}, dst.x, dst.y, dst.w, dst.h, c, angle);
    return;
  }
  // At rest on whole pixels, so that its edges and corners come out sharp.
  const bool atRest = scale.x == 1 && scale.y == 1;
  if (atRest) dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
  if (dst.w <= 0 || dst.h <= 0) return;
  // Under a scale animation its pieces are drawn one by one, so that no texture is made per
  // frame; a large one's too, whose textures would cost more memory than its pieces cost time
  // (and one whose picture was made before it was sliced, whose pixels were not kept).
  if (!atRest || dst.w * dst.h > kMostPixelsCut || !t->pixels) {
    // The smaller scale serves both directions, so that the corners keep their proportions when
    // the two scales differ.
    const float corners = std::min(scale.x, scale.y);
    const float border = static_cast<float>(sprite->sliceBorder);
    for (const SlicePiece& p : NineSlice(t->width, t->height, sprite->sliceBorder, dst, corners, atRest)) {
      // The middle of a hollow frame would blend nothing over a large area.
      if (t->hollow && p.src.x == border && p.src.y == border && p.src.x + p.src.w == t->width - border &&
          p.src.y + p.src.h == t->height - border)
        continue;
      DrawQuad(t->texture, p.dst.x, p.dst.y, p.dst.w, p.dst.h, c, 0, TextureCoordinates(p, t->width, t->height));
    }
    return;
  }
  // At rest, up to 16384 pixels get here: 200 x 80 (16000) is cut and kept, 200 x 90 (18000) was
  // drawn in pieces above.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (const TexturePart cut = SlicedTexture(*sprite, *t, w, h)) DrawQuad(cut, dst.x, dst.y, dst.w, dst.h, c);
}

// The sliced picture at exactly this size, from the cache if it was cut from the same version.
// `source.pixels` must be there, as DrawSprite checks. An empty part means that it could not be
// made; nothing is kept then, so the next frame tries again.
TexturePart SdlRenderer::SlicedTexture(const Sprite& sprite, Texture& source, int width, int height) {
  const auto key = std::make_tuple(sprite.id(), width, height);
  if (auto it = sliced_.find(key); it != sliced_.end() && it->second.version == sprite.version()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  // Cut on the processor and made a plain texture: drawing into a texture would cost the
  // rasterizer routines of their own.
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!cut) return {};
  // The casts lose nothing: with a scale of 1 and whole pixels, NineSlice gives whole numbers.
  auto whole = [](const SDL_FRect& r) {
    return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
  };
  const SDL_FRect all{0, 0, static_cast<float>(width), static_cast<float>(height)};
  for (const SlicePiece& p : NineSlice(source.width, source.height, sprite.sliceBorder, all, 1, true)) {
    SDL_Rect from = whole(p.src), to = whole(p.dst);
    SDL_BlitScaled(source.pixels, &from, cut, &to);
  }
  const TexturePart texture = atlas_.Make(cut);
  SDL_FreeSurface(cut);
  if (!texture) return {};
  ++texturesMade_;
  // An entry still found here is of another version; its texture is released before the new one
  // takes its place.
  if (auto it = sliced_.find(key); it != sliced_.end()) atlas_.Release(it->second.texture);
  sliced_[key] = {texture, sprite.version(), frame_};
  return texture;
}

// Draws a text as one quad, centred vertically in `box`; `align` is 0 for left and 2 for right,
// anything else centres it. In a frame 600 high, a text 20 high in a box at y 100, 50 high, has
// its top at 600 - 125 - 10 = 465.
void SdlRenderer::DrawText(const std::string& text, int pixelSize, bool bold, Rect box, int align,
                           Color c, Vector2 scale) {
  const TextCache::Entry* e = texts_->Get(text, pixelSize, bold, align, frame_);
  if (!e) return;
  const float w = e->width * scale.x, h = e->height * scale.y;
  float x = box.x + (box.width - w) / 2;  // centred
  if (align == 0) x = box.x;
  if (align == 2) x = box.xMax() - w;
  const float top = static_cast<float>(height_) - (box.y + box.height / 2) - h / 2;
  // On whole pixels an unscaled text is shown exactly, without smoothing between neighbouring
  // pixels.
  DrawQuad(e->texture, std::round(x), std::round(top), w, h, c);
}

// Reads back the renderer's current target, top row first. A failure gives an empty picture, which
// SavePng then reports as a failure of its own.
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

// Reading a pixel back makes SDL carry out the drawing it has queued, since the answer depends on
// it; the pixel itself is not used.
void SdlRenderer::Finish() {
  uint8_t pixel[4];
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

// `y` counts from the bottom, but the rows are stored from the top: at a height of 100, y = 0
// reads row 99. Points outside give a default colour.
Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgba[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The surface borrows `rgba`, which is only read, so the cast changes nothing. An empty picture
// gets no surface and counts as a failure.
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
