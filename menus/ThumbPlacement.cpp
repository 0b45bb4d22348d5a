/*
 * Switches an element between its layout as built and a second one for fingers, choosing anew in
 * each Update.
 */
#include "menus/ThumbPlacement.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

ThumbPlacement& ThumbPlacement::On(engine::RectTransform& element, Place thumb) {
  auto& placement = element.object().AddComponent<ThumbPlacement>();
  placement.mouseAnchorMin_ = element.anchorMin;
  placement.mouseAnchorMax_ = element.anchorMax;
  placement.mouseOffset_ = element.anchoredPosition;
  placement.mouseSize_ = element.sizeDelta;
  placement.thumb_ = thumb;
  // Applied at once, so that the element has the fitting place before its first frame.
  placement.Update();
  return placement;
}

void ThumbPlacement::Update() {
  auto& rect = *object().GetComponent<engine::RectTransform>();
  if (engine::Input::FingerSized()) {
    rect.Place(thumb_.anchor, thumb_.offset, thumb_.size);
    return;
  }
  // Written back field by field, since Place takes a single anchor and could not restore a
  // stretched element's two.
  rect.anchorMin = mouseAnchorMin_;
  rect.anchorMax = mouseAnchorMax_;
  rect.anchoredPosition = mouseOffset_;
  rect.sizeDelta = mouseSize_;
}

}  // namespace rummy
