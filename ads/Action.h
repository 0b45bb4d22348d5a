// Callbacks of the ad mediation: actions without arguments, possibly empty.
#pragma once

#include <functional>

namespace zolb::AdMediator {

using Action = std::function<void()>;

}  // namespace zolb::AdMediator
