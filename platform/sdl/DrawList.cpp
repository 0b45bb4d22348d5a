/*
 * Gathers the quads of one frame into runs that share a texture and a clip, so that each run costs
 * a single SDL_RenderGeometry call. Begin empties the list, Clip sets the clip for the quads that
 * follow, and Add cuts, batches and stores them in drawing order. SameAs compares two finished
 * lists to tell whether they would show the same, and Submit clears the target and draws the runs.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  // Once both sides are known to agree on having a clip, an empty `a` means that both are empty.
  return a.has_value() == b.has_value() && (!a || SDL_RectEquals(&*a, &*b));
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Whether the corners of an unturned quad cover the whole frame.
bool CoversFrame(const SDL_FPoint (&corners)[4], int width, int height) {
  return corners[0].x <= 0 && corners[0].y <= 0 && corners[2].x >= static_cast<float>(width) &&
         corners[2].y >= static_cast<float>(height) && corners[1].y == corners[0].y && corners[3].x == corners[0].x;
}

}  // namespace

// Untextured quads added later sample this one point, so they can share a run with quads of the
// same texture. Begin keeps the setting.
void DrawList::DrawColoursFrom(SDL_Texture* texture, SDL_FPoint at) {
  colourTexture_ = texture;
  colourAt_ = at;
}

void DrawList::Begin(SDL_Color clearColor, int width, int height) {
  clearColor_ = clearColor;
  width_ = width;
  height_ = height;
  clip_.reset();
  runs_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color, const SDL_FRect& uv) {
  const bool unturned = corners[1].y == corners[0].y && corners[3].x == corners[0].x;
  // An opaque plain quad under everything else hides the clear colour, so it becomes the clear
  // colour and costs no quad.
  if (!texture && runs_.empty() && !clip_ && color.a == 255 && unturned && CoversFrame(corners, width_, height_)) {
    clearColor_ = color;
    return;
  }
  SDL_FRect part = uv;
  if (!texture && colourTexture_) {
    texture = colourTexture_;
    part = {colourAt_.x, colourAt_.y, 0, 0};
  }
  SDL_FPoint at[4] = {corners[0], corners[1], corners[2], corners[3]};
  // An unturned quad is cut to the clip on the processor, so that it needs no clipping of the
  // renderer and joins the run before it; a turned one is clipped by the renderer.
  std::optional<SDL_Rect> scissor = clip_;
  const float x0 = corners[0].x, y0 = corners[0].y, w = corners[2].x - x0, h = corners[2].y - y0;
  // Quads with a negative width or height keep the renderer's clip, as the cutting below assumes
  // left to right and top to bottom.
  if (clip_ && unturned && w > 0 && h > 0) {
    scissor.reset();
    const float left = std::max(x0, static_cast<float>(clip_->x)), top = std::max(y0, static_cast<float>(clip_->y));
    const float right = std::min(x0 + w, static_cast<float>(clip_->x + clip_->w));
    const float bottom = std::min(y0 + h, static_cast<float>(clip_->y + clip_->h));
    if (right <= left || bottom <= top) return;  // wholly clipped away
    // The texture part shrinks in proportion: a quad from x 0 to 100 clipped to 25 to 75, with
    // part.x 0 and part.w 1, gets 0.25 and 0.5.
    part = {part.x + part.w * (left - x0) / w, part.y + part.h * (top - y0) / h, part.w * (right - left) / w,
            part.h * (bottom - top) / h};
    at[0] = {left, top};
    at[1] = {right, top};
    at[2] = {right, bottom};
    at[3] = {left, bottom};
  }
  if (runs_.empty() || texture != runs_.back().texture || !SameClip(scissor, runs_.back().clip))
    runs_.push_back({texture, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0, scissor});
  Run& run = runs_.back();
  const SDL_FPoint tex[4] = {
      {part.x, part.y}, {part.x + part.w, part.y}, {part.x + part.w, part.y + part.h}, {part.x, part.y + part.h}};
  // Indices count from the run's first vertex, not the list's: a run's second quad gets 4, 5, 6,
  // 4, 6, 7. Submit passes the matching vertex pointer.
  const int first = run.vertexCount;
  for (int i = 0; i < 4; ++i) vertices_.push_back({at[i], color, tex[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
  run.vertexCount += 4;
  run.indexCount += 6;
}

void DrawList::Clip(const std::optional<SDL_Rect>& clip) { clip_ = clip; }

bool DrawList::SameAs(const DrawList& other) const {
  // A different texture generation makes the lists differ even when every quad matches. The equal
  // vertex counts also keep the memcmp within both arrays.
  if (!SameColor(clearColor_, other.clearColor_) || textureGeneration_ != other.textureGeneration_ ||
      runs_.size() != other.runs_.size() || vertices_.size() != other.vertices_.size())
    return false;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run &a = runs_[i], &b = other.runs_[i];
    if (a.texture != b.texture || a.vertexCount != b.vertexCount || !SameClip(a.clip, b.clip)) return false;
  }
  // Indices follow from the runs; vertices are plain floats and bytes without padding.
  return std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0;
}

void DrawList::Submit(SDL_Renderer* renderer) const {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  SDL_RenderClear(renderer);
  // Mirrors the clip set in the renderer, starting from none as reset above, so neighbouring runs
  // with the same clip set it once.
  std::optional<SDL_Rect> clip;
  for (const Run& run : runs_) {
    if (!SameClip(run.clip, clip)) {
      clip = run.clip;
      SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
    }
    SDL_RenderGeometry(renderer, run.texture, &vertices_[run.firstVertex], run.vertexCount, &indices_[run.firstIndex],
                       run.indexCount);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
