#include "menus/jokers/JokerDialogs.h"

#include <string>

#include "menus/DialogBuilder.h"
#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "menus/ThumbPlacement.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

const Color kOffer{0.98f, 0.80f, 0.30f, 1};
const Color kPlain{0.88f, 0.87f, 0.82f, 1};
constexpr float kBounceScale = 1.2f;
constexpr float kBounceSeconds = 0.15f;

engine::Text& LabelOf(const engine::Button& button) {
  return *button.object().GetComponentsInChildren<engine::Text>().front();
}

engine::Button& KeyButton(engine::SceneObject& parent, const std::string& name, const std::string& key, Color color,
                          Vector2 offset, Vector2 size) {
  auto& button = ui::CreateButton(parent, name, key, color);
  LabelOf(button).object().AddComponent<I18nText>();
  ui::Layout(button).Place({0.5f, 0}, offset, size);
  return button;
}

// The joker control grows and shrinks back once when it is played.
void AddBounce(engine::Button& button) {
  button.object().AddComponentWith<engine::TweenAnimation>([](engine::TweenAnimation& animation) {
    animation.make = [](engine::SceneObject& object) {
      auto tween = engine::Tweens::Scale(object, {kBounceScale, kBounceScale, 1}, kBounceSeconds);
      tween->SetLoops(2, true);
      return tween;
    };
  });
}

}  // namespace

BonusManager& BuildJokerControl(engine::SceneObject& canvas) {
  auto& control = ui::CreateButton(canvas, "Joker button", I18nText::GetI18nString("get_jokers"), kOffer);
  // Left of the table's menu button, clear of the hand, wide enough for the label on one line.
  ui::Layout(control).Place({1, 0}, {-212, 44}, {144, 48});
  auto& label = LabelOf(control);
  label.fontSize = 15;
  ui::Layout(label).Stretch(2);
  control.object().AddComponent<engine::CanvasGroup>();
  AddBounce(control);

  auto& panel = BuildDialogPanel(canvas, "Get jokers dialog", "get_jokers");
  auto& video = KeyButton(panel, "Joker video", "joker_video", kOffer, {0, 140}, {480, 62});
  // Further from the close button where a finger meets the screen: each takes a thumb's share.
  ThumbPlacement::On(ui::Layout(video), {{0.5f, 0}, {0, 150}, {480, 62}});
  auto& close = KeyButton(panel, "Get jokers close", "cancel", kPlain, {0, 52}, {220, 62});
  auto& manager = panel.AddComponentWith<BonusManager>([&](BonusManager& m) {
    m.getBonusButton = &control;
    m.labelAvaiableBonus = &label;
    m.rewardedVideoButton = &video;
  });
  close.onClick.AddListener([&manager] { manager.Hide(); });
  panel.GetComponent<ModalDialog>()->onEscape = [&manager] { manager.Hide(); };
  return manager;
}

FreeJokerDialogController& BuildFreeJokerDialog(engine::SceneObject& canvas, BonusManager* bonusManager) {
  auto& panel = BuildDialogPanel(canvas, "Free jokers dialog", "free_daily_jokers", {560, 230});
  auto& take = ui::CreateButton(panel, "Free jokers take", I18nText::GetI18nString("get_free_jokers"), kOffer);
  ui::Layout(take).Place({0.5f, 0}, {0, 66}, {300, 72});
  auto& offer = panel.AddComponentWith<FreeJokerDialogController>([&](FreeJokerDialogController& c) {
    c.getJokersButtonText = &LabelOf(take);
    c.bonusManager = bonusManager;
  });
  take.onClick.AddListener([&offer] { offer.TakeJokers(); });
  // Escape closes the offer untaken: it is made again at the next start of the day.
  panel.GetComponent<ModalDialog>()->onEscape = [&panel] { panel.GetComponent<DialogController>()->Hide(); };
  return offer;
}

}  // namespace rummy
