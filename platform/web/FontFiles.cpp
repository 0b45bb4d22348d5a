// The browser page has no fontconfig: the interface font is packed with the page's files.
#include "platform/sdl/FontFiles.h"

namespace engine {

std::string UiFontFile(bool bold) { return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf"; }

}  // namespace engine
