#include "platform/web/FrameTasks.h"

#include <vector>

namespace engine::web {
namespace {

std::vector<std::function<void()>>& Tasks() {
  static std::vector<std::function<void()>> tasks;
  return tasks;
}

}  // namespace

void AddFrameTask(std::function<void()> task) { Tasks().push_back(std::move(task)); }

void RunFrameTasks() {
  // By index: a task may add another (a pool made on first use), which runs from the next frame.
  const size_t count = Tasks().size();
  for (size_t i = 0; i < count; ++i) Tasks()[i]();
}

}  // namespace engine::web
