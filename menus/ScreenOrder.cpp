/*
 * Sorts interface objects into lines by their rectangles, with one routine for both directions.
 * SortInLines takes three rules: which object comes first across the lines, which ones share a
 * line, and how a line runs. Reading order and column order differ only in these rules.
 */
#include "menus/ScreenOrder.h"

#include <algorithm>

#include "platform/engine/Canvas.h"

namespace rummy {
namespace {

// Sorts by the main axis, cuts the sorted list into lines of objects that share the first
// one's extent on that axis, and sorts each line along the other axis.
template <class Before, class SameLine, class Along>
void SortInLines(std::vector<engine::SceneObject*>& objects, Before before, SameLine sameLine, Along along) {
  std::vector<std::pair<engine::Rect, engine::SceneObject*>> items;
  for (engine::SceneObject* object : objects) items.emplace_back(InterfaceRectOf(*object), object);
  // A stable sort, so objects with equal edges keep the order in which they came in.
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return before(a.first, b.first); });
  for (auto line = items.begin(); line != items.end();) {
    const engine::Rect first = line->first;
    // The first object meets its own rule, as its centre lies within its extent, so each line
    // holds at least one object and the loop moves on.
    const auto end = std::find_if(line, items.end(), [&](const auto& item) { return !sameLine(first, item.first); });
    std::stable_sort(line, end, [&](const auto& a, const auto& b) { return along(a.first, b.first); });
    line = end;
  }
  objects.clear();
  for (const auto& item : items) objects.push_back(item.second);
}

}  // namespace

engine::Rect InterfaceRectOf(const engine::SceneObject& object) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  return rect ? rect->worldRect() : engine::Rect{};
}

// Tops are sorted already, so only the lower edge needs a test: under a first object from y 100 to
// 140, a centre at 110 joins the row and one at 95 starts the next.
void SortInReadingOrder(std::vector<engine::SceneObject*>& objects) {
  SortInLines(
      objects, [](const engine::Rect& a, const engine::Rect& b) { return a.yMax() > b.yMax(); },
      [](const engine::Rect& first, const engine::Rect& r) { return r.center().y >= first.y; },
      [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
}

void SortInColumns(std::vector<engine::SceneObject*>& objects) {
  SortInLines(
      objects, [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; },
      [](const engine::Rect& first, const engine::Rect& r) { return r.center().x <= first.xMax(); },
      [](const engine::Rect& a, const engine::Rect& b) { return a.yMax() > b.yMax(); });
}

}  // namespace rummy
