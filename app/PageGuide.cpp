// What the browser page's tests ask the program while they play by touch: the screen guide
// (app/autoplay/ScreenGuide.h) as text, valid until the next call. The page's build exports it
// (platform/web/WebPage.cmake).
#include <string>

#include "app/autoplay/ScreenGuide.h"

extern "C" const char* rummy_screen_guide() {
  static std::string guide;
  guide = rummy::autoplay::ScreenGuide();
  return guide.c_str();
}
