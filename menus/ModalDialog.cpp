/*
 * Keeps a list of the enabled dialogs, which a dialog joins in OnEnable and leaves in OnDisable,
 * and finds in it the one that gets an Escape. Topmost compares the open dialogs by their place in
 * the drawing, and TakeEscape runs the winner's onEscape. Apart from that, Update fits the shade
 * to the dialog's current size.
 */
#include "menus/ModalDialog.h"

#include <algorithm>
#include <vector>

#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace {

std::vector<ModalDialog*>& Enabled() {
  static std::vector<ModalDialog*> dialogs;
  return dialogs;
}

// Where an object comes in the drawing: its canvas's place, then the sibling indices down to
// it. What is drawn later lies on top.
std::vector<int> DrawingOrder(const engine::SceneObject& object) {
  std::vector<int> order;
  const engine::SceneObject* o = &object;
  for (; o->parent(); o = o->parent()) order.push_back(o->GetSiblingIndex());
  const auto& canvases = engine::World::Current().canvases();
  const auto canvas = std::find_if(canvases.begin(), canvases.end(),
                                   [o](const engine::Canvas* c) { return &c->object() == o; });
  // The loop ended at the root, whose place among the canvases leads the order once reversed. A
  // root that is no canvas gets the index past the last one.
  order.push_back(static_cast<int>(canvas - canvases.begin()));
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace

bool ModalDialog::IsOpen() const {
  constexpr float kShown = 0.05f;
  const engine::Vector3 scale = object().lossyScale();
  return isActiveAndEnabled() && scale.x > kShown && scale.y > kShown;
}

ModalDialog* ModalDialog::Topmost() {
  ModalDialog* top = nullptr;
  std::vector<int> topOrder;
  for (ModalDialog* dialog : Enabled()) {
    if (!dialog->IsOpen()) continue;
    std::vector<int> order = DrawingOrder(dialog->object());
    // Vectors compare element by element, so {0, 2, 1} lies over {0, 2} and {1, 0} over both.
    if (!top || order > topOrder) {
      top = dialog;
      topOrder = std::move(order);
    }
  }
  return top;
}

bool ModalDialog::TakeEscape() {
  if (adsdk::AdOverlay::Shown()) return true;
  ModalDialog* top = Topmost();
  if (!top) return false;
  if (top->onEscape) top->onEscape();
  return true;
}

void ModalDialog::OnEnable() { Enabled().push_back(this); }

void ModalDialog::OnDisable() { std::erase(Enabled(), this); }

void ModalDialog::Update() {
  if (!shade) return;
  const float grown = std::clamp(object().localScale.x, 0.0f, 1.0f);
  shade->object().SetActive(grown > 0.001f);
  shade->color.a = SHADE_ALPHA * grown;
}
