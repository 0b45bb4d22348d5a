#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "core/Log.h"
#include "platform/sdl/FontFiles.h"
#include "platform/sdl/MakeTexture.h"

namespace engine {
namespace {

constexpr int64_t kKeepFrames = 120;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) zolb::core::Log::Exception(std::string("SDL_ttf: ") + TTF_GetError());
  regularPath_ = UiFontFile(false);
  boldPath_ = UiFontFile(true);
  if (regularPath_.empty()) zolb::core::Log::Exception("No font found for DejaVu Sans; texts are not drawn");
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!path.empty() && !font) zolb::core::Log::Exception(std::string("Font cannot be opened: ") + TTF_GetError());
  fonts_[key] = font;
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                                       int64_t frame) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  const auto key = std::make_tuple(utf8, pixelSize, bold, wrapWidth);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  // Line breaks may come as CR LF; the carriage return has no glyph.
  std::string shown = utf8;
  std::erase(shown, '\r');
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, shown.c_str(), white);
  if (!surface) return nullptr;
  Entry entry{MakeTexture(renderer_, surface), surface->w, surface->h, frame};
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  ++made_;
  return &(entries_[key] = entry);
}

void TextCache::Trim(int64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
