#include "platform/engine/TextFit.h"

#include <algorithm>

namespace engine {
namespace {

// Below this many pixels a text is no longer read comfortably on any screen.
constexpr int kLegibleSize = 9;
// A box is measured in pixels converted from reference pixels: a rounding error of that
// conversion must not push a text that fits exactly to a smaller size.
constexpr float kRoundingAllowance = 0.5f;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Breaks the text into lines at `pixelSize`; false when a line is wider than `width` even
// where it could not be broken (a single word, or any line of a text that does not wrap).
bool BreakLines(TextMeasure& measure, std::string_view text, int pixelSize, bool bold, bool wrap, float width,
                FittedText& out) {
  out.lines.clear();
  out.width = 0;
  bool fits = true;
  auto push = [&](std::string line, int lineWidth) {
    out.width = std::max(out.width, lineWidth);
    if (lineWidth > width) fits = false;
    out.lines.push_back(std::move(line));
  };
  for (std::string_view paragraph : Split(text, '\n')) {
    if (!wrap) {
      push(std::string(paragraph), measure.LineWidth(paragraph, pixelSize, bold));
      continue;
    }
    std::string line;
    int lineWidth = 0;
    bool started = false;
    for (std::string_view word : Split(paragraph, ' ')) {
      if (started) {
        std::string longer = line + ' ' + std::string(word);
        const int longerWidth = measure.LineWidth(longer, pixelSize, bold);
        if (longerWidth <= width || word.empty()) {
          line = std::move(longer);
          lineWidth = longerWidth;
          continue;
        }
        push(std::move(line), lineWidth);
      }
      line = std::string(word);
      lineWidth = measure.LineWidth(word, pixelSize, bold);
      started = true;
    }
    push(std::move(line), lineWidth);
  }
  return fits;
}

}  // namespace

std::string FittedText::Joined() const {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  return joined;
}

int SmallestFittedSize(int pixelSize) { return std::min(pixelSize, std::max(kLegibleSize, pixelSize / 2)); }

FittedText FitText(TextMeasure& measure, const std::string& text, int pixelSize, int smallestSize, bool bold,
                   bool wrap, float width, float height) {
  std::string plain = text;
  std::erase(plain, '\r');  // line breaks may come as CR LF
  width += kRoundingAllowance;
  height += kRoundingAllowance;
  FittedText fitted;
  for (int size = pixelSize; size >= std::min(smallestSize, pixelSize) && size > 0; --size) {
    fitted.pixelSize = size;
    const bool linesFit = BreakLines(measure, plain, size, bold, wrap, width, fitted);
    fitted.height = measure.LinesHeight(static_cast<int>(fitted.lines.size()), size, bold);
    fitted.fits = linesFit && fitted.height <= height;
    if (fitted.fits) break;
  }
  return fitted;
}

}  // namespace engine
