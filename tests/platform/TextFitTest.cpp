// Fitting texts into boxes, with a font whose every character is half its size wide and whose
// lines are exactly their size high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/TextFit.h"

namespace {

using engine::FitText;
using engine::FittedText;

class EvenFont : public engine::TextMeasure {
 public:
  int LineWidth(std::string_view line, int pixelSize, bool) override {
    return static_cast<int>(line.size()) * pixelSize / 2;
  }
  int LinesHeight(int lines, int pixelSize, bool) override { return lines * pixelSize; }
};

struct FitCase {
  const char* what;
  std::string text;
  bool wrap;
  float width, height;
  int size;                        // expected pixel size (asked: 20, smallest: 10)
  std::vector<std::string> lines;  // expected lines
  bool fits;
};

TEST(TextFit, ShrinksTheFontBeforeItBreaksAWordAndBreaksOnlyBetweenWords) {
  const std::vector<FitCase> cases = {
      {"fits as it is", "Neues Spiel", true, 200, 30, 20, {"Neues Spiel"}, true},
      // 9 letters are 90 pixels at 20: in 80 pixels the font shrinks rather than cutting the word.
      {"a long word shrinks onto one line", "Klassisch", true, 80, 30, 17, {"Klassisch"}, true},
      {"room for two lines: broken between the words", "Neues Spiel", true, 70, 45, 20, {"Neues", "Spiel"}, true},
      {"room for one line: shrunk until both words share it", "Neues Spiel", true, 70, 25, 12, {"Neues Spiel"},
       true},
      {"no wrapping: never broken at a blank", "Neues Spiel", false, 70, 45, 12, {"Neues Spiel"}, true},
      {"its own line breaks stay, the carriage returns go", "ab\r\ncd", true, 100, 45, 20, {"ab", "cd"}, true},
      {"too long even at the smallest size", "Donaudampfschiff", true, 40, 30, 10, {"Donaudampfschiff"}, false},
      {"blank text fits", "", true, 10, 30, 20, {""}, true},
  };
  EvenFont font;
  for (const FitCase& c : cases) {
    const FittedText fitted = FitText(font, c.text, 20, 10, false, c.wrap, c.width, c.height);
    EXPECT_EQ(fitted.pixelSize, c.size) << c.what;
    EXPECT_EQ(fitted.lines, c.lines) << c.what;
    EXPECT_EQ(fitted.fits, c.fits) << c.what;
    if (c.fits) {
      EXPECT_LE(fitted.width, c.width + 0.5f) << c.what;
      EXPECT_LE(fitted.height, c.height + 0.5f) << c.what;
    }
  }
}

TEST(TextFit, TheSmallestSizeIsHalfTheSizeButStaysLegible) {
  EXPECT_EQ(engine::SmallestFittedSize(40), 20);
  EXPECT_EQ(engine::SmallestFittedSize(14), 9);
  EXPECT_EQ(engine::SmallestFittedSize(6), 6);  // a tiny text is never made larger
}

}  // namespace
