#include "menus/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "menus/FocusMark.h"
#include "menus/ModalDialog.h"
#include "menus/ScreenOrder.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/ColorPicker.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"

namespace rummy {
namespace {

using engine::Key;

int64_t& FrameOfLastKeys() {
  static int64_t frame = -1;
  return frame;
}

// The frame shows once the keyboard is used, not for a player who only clicks.
bool& KeysUsed() {
  static bool used = false;
  return used;
}

bool AnyKeyDown(std::initializer_list<Key> keys) {
  const engine::Input& input = engine::World::Current().input();
  return std::any_of(keys.begin(), keys.end(), [&input](Key key) { return input.GetKeyDown(key); });
}

const engine::SceneObject& CanvasRootOf(const engine::SceneObject& object) {
  const engine::SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  return *root;
}

// A chosen slider or colour picker takes Left and Right: a slider's value by a tenth of its
// range (or one whole number), a colour's hue by a twenty-fourth of the circle. False for other
// controls, which leave the keys to the choice.
bool Adjust(engine::Selectable& control, int step) {
  if (auto* slider = dynamic_cast<engine::Slider*>(&control)) {
    slider->SetValue(slider->value() + step * (slider->wholeNumbers ? 1 : (slider->maxValue - slider->minValue) / 10));
    return true;
  }
  if (auto* picker = dynamic_cast<engine::ColorPicker*>(&control)) {
    const engine::Color c = picker->color();
    float hue = 0, saturation = 0, value = 0;
    engine::RgbToHsv(c, hue, saturation, value);
    picker->SetColor(engine::HsvToRgb(std::fmod(hue + step / 24.0f + 1.0f, 1.0f), saturation, value, c.a));
    return true;
  }
  return false;
}

}  // namespace

void PressControl(engine::Selectable& control) {
  if (!control.object().activeInHierarchy() || !control.IsInteractable()) return;
  if (auto* button = dynamic_cast<engine::Button*>(&control)) button->onClick.Invoke();
  if (auto* area = dynamic_cast<engine::TapArea*>(&control))
    area->onTap.Invoke(InterfaceRectOf(control.object()).center());
}

int ChoiceStep(bool sideways) {
  if (AnyKeyDown({Key::Down, Key::Tab}) || (sideways && AnyKeyDown({Key::Right}))) return 1;
  if (AnyKeyDown({Key::Up, Key::BackTab}) || (sideways && AnyKeyDown({Key::Left}))) return -1;
  return 0;
}

bool KeyFocus::TookKeysThisFrame() { return FrameOfLastKeys() == engine::World::Current().frameCount(); }

std::vector<engine::Selectable*> KeyFocus::Reachable(const engine::SceneObject* scope) const {
  std::vector<engine::SceneObject*> objects;
  const auto collect = [&objects](const engine::SceneObject& root) {
    for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>()) {
      if (!control->isActiveAndEnabled() || !control->IsInteractable()) continue;
      // Only what a tap at its centre would reach: nothing lies over it.
      const engine::Rect r = InterfaceRectOf(control->object());
      if (r.width <= 0 || engine::Input::HitTest(r.center()) != control) continue;
      objects.push_back(&control->object());
    }
  };
  if (scope) {
    collect(*scope);
  } else {
    for (const engine::Canvas* canvas : engine::World::Current().canvases())
      if (canvas->isActiveAndEnabled() && !canvas->behindWorld) collect(canvas->object());
  }
  SortInReadingOrder(objects);
  std::vector<engine::Selectable*> controls;
  for (engine::SceneObject* object : objects) controls.push_back(object->GetComponent<engine::Selectable>());
  return controls;
}

void KeyFocus::Update() {
  const engine::SceneObject* scope = nullptr;
  const ModalDialog* dialog = nullptr;
  if (const adsdk::AdOverlay* ad = adsdk::AdOverlay::Shown()) {
    scope = &ad->object();
  } else if ((dialog = ModalDialog::Topmost())) {
    scope = &dialog->object();
  } else if (!sceneControls) {
    scope_ = nullptr;
    chosen_ = nullptr;
    fresh_ = true;
    ShowMark();
    return;
  }
  const std::vector<engine::Selectable*> controls = Reachable(scope);
  const auto reachable = [&controls](const engine::Selectable* c) {
    return c && std::find(controls.begin(), controls.end(), c) != controls.end();
  };
  const bool opened = std::exchange(fresh_, false) || scope != scope_;
  if (opened) {
    scope_ = scope;
    first_ = scope ? (dialog ? dialog->firstChoice : nullptr) : firstChoice;
    moved_ = false;
  }
  // The first choice holds until a key moves the choice; a dialog still shrinking away may hide
  // it for a few frames.
  if (!moved_ && reachable(first_)) chosen_ = first_;
  if (!reachable(chosen_)) chosen_ = controls.empty() ? nullptr : controls.front();
  if (opened) {
    // A dialog opened in this frame (maybe by this frame's Enter) takes keys from the next one.
    ShowMark();
    return;
  }
  const int sideways = AnyKeyDown({Key::Right}) ? 1 : AnyKeyDown({Key::Left}) ? -1 : 0;
  if (chosen_ && sideways != 0 && Adjust(*chosen_, sideways)) {
    FrameOfLastKeys() = engine::World::Current().frameCount();
    KeysUsed() = true;
  } else if (const int step = ChoiceStep(true); step != 0 && !controls.empty()) {
    const auto now = std::find(controls.begin(), controls.end(), chosen_);
    const auto count = static_cast<int>(controls.size());
    const int index = now == controls.end() ? 0 : (static_cast<int>(now - controls.begin()) + step + count) % count;
    chosen_ = controls[static_cast<std::size_t>(index)];
    moved_ = true;
    FrameOfLastKeys() = engine::World::Current().frameCount();
    KeysUsed() = true;
  } else if (chosen_ && AnyKeyDown({Key::Enter, Key::Space})) {
    FrameOfLastKeys() = engine::World::Current().frameCount();
    KeysUsed() = true;
    engine::Selectable* pressed = chosen_;
    PressControl(*pressed);
  }
  ShowMark();
}

void KeyFocus::ShowMark() {
  const bool shown = chosen_ && KeysUsed() && chosen_->object().activeInHierarchy();
  if (!shown) {
    if (mark_) mark_->object().SetActive(false);
    return;
  }
  // On a canvas of its own, drawn after the chosen control's: made anew when the control's canvas
  // came later (an ad's).
  const auto& canvases = engine::World::Current().canvases();
  const auto drawnAt = [&canvases](const engine::SceneObject* root) {
    return std::find_if(canvases.begin(), canvases.end(), [root](const engine::Canvas* c) { return &c->object() == root; }) -
           canvases.begin();
  };
  if (!markCanvas_ || drawnAt(markCanvas_) < drawnAt(&CanvasRootOf(chosen_->object()))) {
    if (markCanvas_) markCanvas_->Destroy();
    markCanvas_ = &engine::ui::CreateCanvas("Key focus canvas");
    mark_ = &BuildFocusMark(*markCanvas_, "Key focus");
  }
  FrameFocus(*mark_, InterfaceRectOf(chosen_->object()));
}

}  // namespace rummy
