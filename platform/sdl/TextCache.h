// Text drawing with SDL_ttf in the interface font, and a cache of rendered texts so that
// unchanged labels cost one texture copy a frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/engine/Canvas.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/TextureAtlas.h"

namespace engine {

class TextCache {
 public:
  explicit TextCache(TextureAtlas& atlas);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  struct Entry {
    TexturePart texture;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  // White text (tinted when drawn); none when the text is empty or the font is missing.
  // Lines break at the text's own line breaks only, and are aligned among themselves by
  // `align` (0 left, 1 centre, 2 right).
  const Entry* Get(const std::string& utf8, int pixelSize, bool bold, int align, int64_t frame);
  // The text fitted into a box of `width` x `height` pixels at a size between `sizes` (FitText),
  // kept while it is drawn.
  const FittedText& Fit(const std::string& utf8, Text::PixelSizes sizes, bool bold, bool wrap, float width,
                        float height, int64_t frame);
  // Drops the texts not drawn for a while.
  void Trim(int64_t frame);
  // Textures made so far.
  uint64_t made() const { return made_; }
  FontSet& fonts() { return fonts_; }

 private:
  uint64_t made_ = 0;
  TextureAtlas& atlas_;
  FontSet fonts_;
  std::map<std::tuple<std::string, int, bool, int>, Entry> entries_;
  struct Fitted {
    FittedText text;
    int64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int, bool, bool, int, int>, Fitted> fitted_;
};

}  // namespace engine
