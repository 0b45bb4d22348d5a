// Work that the browser page runs from its frame loop where the desktop has threads: the
// thread pool's queue, the ad network's events and the copy of the preference file to the
// browser's storage. Each task runs once per frame, before the frame's step, in the order in
// which the tasks were added.
#pragma once

#include <functional>

namespace engine::web {

void AddFrameTask(std::function<void()> task);
void RunFrameTasks();

}  // namespace engine::web
