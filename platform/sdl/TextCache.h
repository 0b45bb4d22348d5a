// Text drawing with SDL_ttf: the UI font (DejaVu Sans, see FontFiles.h) at any pixel
// size, and a cache of rendered texts so that unchanged labels cost one texture copy a frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  // White text (tinted when drawn); none when the text is empty or the font is missing.
  // `wrapWidth` > 0 breaks lines at that many pixels.
  const Entry* Get(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, int64_t frame);
  // Drops the texts not drawn for a while.
  void Trim(int64_t frame);
  // Textures made so far.
  uint64_t made() const { return made_; }

 private:
  uint64_t made_ = 0;
  TTF_Font* Font(int pixelSize, bool bold);
  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int>, Entry> entries_;
};

}  // namespace engine
