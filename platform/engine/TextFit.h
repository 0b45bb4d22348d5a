// Fitting a text into its box: the font shrinks, step by step, until the text fits, so that a
// label keeps whole words instead of breaking inside one. Lines break only between words (when
// the text wraps) and at the text's own line breaks. The measuring is the front end's, behind
// TextMeasure, so that layouts can be checked without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width in pixels of one line (no line breaks) in the interface font.
  virtual int LineWidth(std::string_view line, int pixelSize, bool bold) = 0;
  // Height in pixels of `lines` lines drawn one under the other.
  virtual int LinesHeight(int lines, int pixelSize, bool bold) = 0;
};

struct FittedText {
  int pixelSize = 0;
  std::vector<std::string> lines;
  int width = 0, height = 0;  // of the widest line and of all lines, pixels
  bool fits = false;          // whole words inside the box
  // The lines joined by line breaks, as they are drawn.
  std::string Joined() const;
};

// The largest size from `pixelSize` down to `smallestSize` at which the text fits a box of
// `width` x `height` pixels; when none does, the smallest size, with `fits` false.
FittedText FitText(TextMeasure& measure, const std::string& text, int pixelSize, int smallestSize, bool bold,
                   bool wrap, float width, float height);

// The smallest size a text of `pixelSize` shrinks to: half of it, and never below legibility.
int SmallestFittedSize(int pixelSize);

}  // namespace engine
