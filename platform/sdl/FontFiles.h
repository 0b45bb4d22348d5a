// Where the user interface font (DejaVu Sans) is: found through fontconfig on the desktop,
// bundled with the page in the browser.
#pragma once

#include <string>

namespace engine {

// The font file, regular or bold; empty when there is none.
std::string UiFontFile(bool bold);

}  // namespace engine
