// The interface font (DejaVu Sans, see FontFiles.h) opened with SDL_ttf at the pixel sizes
// asked for, regular and bold, and the measuring of texts in it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/TextFit.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontSet : public TextMeasure {
 public:
  FontSet();
  ~FontSet() override;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // None when the font is missing.
  TTF_Font* Font(int pixelSize, bool bold);
  int LineWidth(std::string_view line, int pixelSize, bool bold) override;
  int LinesHeight(int lines, int pixelSize, bool bold) override;

 private:
  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace engine
