/*
 * Renders white texts into atlas textures and fits texts into boxes, keeping both results in maps
 * stamped with the frame of their last use. Get and Fit look up their key first and do the costly
 * work only on a miss; a hit just renews the stamp. Trim, given the same frame count, drops what
 * has gone unused and gives the textures back to the atlas.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>


namespace engine {
namespace {

constexpr int64_t kKeepFrames = 120;

}  // namespace

TextCache::TextCache(TextureAtlas& atlas) : atlas_(atlas) {}

TextCache::~TextCache() {
  // The atlas is held by reference, so it must outlive the cache.
  for (auto& [key, e] : entries_) atlas_.Release(e.texture);
}

const TextCache::Entry* TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int align, int64_t frame) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  const auto key = std::make_tuple(utf8, pixelSize, bold, align);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* font = fonts_.Font(pixelSize, bold);
  if (!font) return nullptr;
  // Line breaks may come as CR LF; the carriage return has no glyph.
  std::string shown = utf8;
  std::erase(shown, '\r');
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (shown.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, shown.c_str(), white);
  }
  if (!surface) return nullptr;
  Entry entry{atlas_.Make(surface), surface->w, surface->h, frame};
  SDL_FreeSurface(surface);
  // A failure stores nothing, so the next call for the same text tries again.
  if (!entry.texture) return nullptr;
  ++made_;
  // Map nodes do not move, so the pointer stays valid while other texts are added, until Trim
  // drops the entry.
  return &(entries_[key] = entry);
}

const FittedText& TextCache::Fit(const std::string& utf8, Text::PixelSizes sizes, bool bold, bool wrap, float width,
                                  float height, int64_t frame) {
  // Boxes are keyed by whole pixels: sizes a fraction apart fit alike.
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // The fraction is cut off (99.9 becomes 99), so the box fitted is never larger than the real
  // one.
  const auto key = std::make_tuple(utf8, sizes.largest, sizes.smallest, bold, wrap, w, h);
  auto it = fitted_.find(key);
  if (it == fitted_.end())
    it = fitted_.emplace(key, Fitted{FitText(fonts_, utf8, sizes.largest, sizes.smallest, bold, wrap, w, h)}).first;
  it->second.lastUsed = frame;
  return it->second.text;
}

void TextCache::Trim(int64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A text last used at frame 100 stays through frame 220 and goes at 221.
    if (frame - it->second.lastUsed > kKeepFrames) {
      atlas_.Release(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(fitted_, [frame](const auto& entry) { return frame - entry.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
