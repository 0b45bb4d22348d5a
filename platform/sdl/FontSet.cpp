/*
 * Opens fonts at their first use and keeps them by pixel size and weight. The constructor looks up
 * the two paths once; both measuring methods go through Font, as drawing code may too. Fonts stay
 * open until the destructor, so callers must not close them.
 */
#include "platform/sdl/FontSet.h"

#include <SDL_ttf.h>

#include "core/Log.h"
#include "platform/sdl/FontFiles.h"

namespace engine {

FontSet::FontSet() {
  if (TTF_Init() != 0) zolb::core::Log::Exception(std::string("SDL_ttf: ") + TTF_GetError());
  regularPath_ = UiFontFile(false);
  boldPath_ = UiFontFile(true);
  if (regularPath_.empty()) zolb::core::Log::Exception("No font found for DejaVu Sans; texts are not drawn");
}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* FontSet::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Without a bold file, bold text falls back to the regular one.
  const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!path.empty() && !font) zolb::core::Log::Exception(std::string("Font cannot be opened: ") + TTF_GetError());
  // A failure is kept as null too, so that it is logged once per size and weight.
  fonts_[key] = font;
  return font;
}

int FontSet::LineWidth(std::string_view line, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  int width = 0, height = 0;
  if (!font || line.empty() || TTF_SizeUTF8(font, std::string(line).c_str(), &width, &height) != 0) return 0;
  return width;
}

int FontSet::LinesHeight(int lines, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || lines <= 0) return 0;
  // As SDL_ttf stacks wrapped lines: one line skip apart, the last one its full height.
  return (lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

}  // namespace engine
