// Whether the browser has a network, as it tells the page.
#include <emscripten.h>

#include "platform/rating/RatingPrompt.h"

namespace rummy {

bool RatingPrompt::NetworkReachable() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

}  // namespace rummy
