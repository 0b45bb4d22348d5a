#include "platform/sdl/DrawList.h"

#include <cstring>

namespace engine {
namespace {

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  return a.has_value() == b.has_value() && (!a || SDL_RectEquals(&*a, &*b));
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void DrawList::Begin(SDL_Color clearColor) {
  clearColor_ = clearColor;
  clip_.reset();
  runOpen_ = false;
  runs_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color, const SDL_FRect& uv) {
  if (!runOpen_ || texture != runs_.back().texture) {
    runOpen_ = true;
    runs_.push_back({texture, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0, clip_});
  }
  Run& run = runs_.back();
  const SDL_FPoint tex[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  const int first = run.vertexCount;
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, tex[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
  run.vertexCount += 4;
  run.indexCount += 6;
}

void DrawList::Clip(const std::optional<SDL_Rect>& clip) {
  if (SameClip(clip, clip_)) return;
  clip_ = clip;
  runOpen_ = false;
}

bool DrawList::SameAs(const DrawList& other) const {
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
