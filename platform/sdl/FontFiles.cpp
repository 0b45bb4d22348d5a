/*
 * Asks fontconfig for the font nearest to a pattern and hands back the path of its file, or an
 * empty string when no path was found.
 */
#include "platform/sdl/FontFiles.h"

#include <fontconfig/fontconfig.h>

namespace engine {
namespace {

std::string FindFont(const char* pattern) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(p);
  return file;
}

}  // namespace

std::string UiFontFile(bool bold) { return FindFont(bold ? "DejaVu Sans:bold" : "DejaVu Sans"); }

}  // namespace engine
