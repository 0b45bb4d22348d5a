// The ad layer's guard: no error of the layers below reaches the game or the ad SDK's thread.
#pragma once

#include <functional>

namespace zolb::AdMediator {

// Runs `body`, writing an error it raises to the debug log as an exception.
void RunGuarded(const std::function<void()>& body);

}  // namespace zolb::AdMediator
