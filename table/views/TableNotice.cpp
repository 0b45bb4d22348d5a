/*
 * Shows a message on a plate, holds it, fades it out and then deactivates the object. The whole
 * run is one sequence targeted at the fade group, which lets Show and Hide cancel it through that
 * group.
 */
#include "table/views/TableNotice.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {

void TableNotice::Show(const std::string& message) {
  if (text) text->text = message;
  object().SetActive(true);
  if (!fade) return;
  // Without this, the sequence of an earlier message would go on and hide the new one too soon.
  engine::Tweens::Kill(fade);
  fade->alpha = 1;
  auto sequence = engine::Tweens::NewSequence();
  sequence->AppendInterval(SHOW_SECONDS);
  sequence->Append(engine::Tweens::Fade(*fade, 0, FADE_SECONDS));
  // Held weakly, because the notice's object can be destroyed while the sequence still waits.
  sequence->AppendCallback([notice = object().weak_from_this()] {
    if (auto o = notice.lock(); o && !o->destroyed()) o->SetActive(false);
  });
  sequence->SetTarget(fade);
}

bool TableNotice::shown() const { return object().activeSelf(); }

void TableNotice::Hide() {
  if (fade) engine::Tweens::Kill(fade);
  object().SetActive(false);
}

TableNotice& TableNotice::Build(engine::SceneObject& parent, const std::string& name, engine::Vector2 size,
                                float fontSize) {
  auto& plate = engine::ui::CreatePanel(parent, name, {0.05f, 0.06f, 0.05f, 0.86f});
  plate.raycastTarget = false;  // a notice never catches a tap meant for the table
  engine::ui::Layout(plate).sizeDelta = size;
  auto& fade = plate.object().AddComponent<engine::CanvasGroup>();
  fade.blocksRaycasts = false;
  auto& label = engine::ui::CreateText(plate.object(), "Text", "", fontSize, {1.0f, 0.90f, 0.55f, 1});
  label.bold = true;
  engine::ui::Layout(label).Stretch(6);
  auto& notice = plate.object().AddComponentWith<TableNotice>([&](TableNotice& n) {
    n.text = &label;
    n.fade = &fade;
  });
  // Deactivated only once its parts are wired; Show activates it.
  plate.object().SetActive(false);
  return notice;
}

}  // namespace rummy
