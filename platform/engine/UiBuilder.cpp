#include "platform/engine/UiBuilder.h"

#include <stdexcept>

#include "platform/engine/SceneObject.h"

namespace engine::ui {
namespace {

std::shared_ptr<Sprite> Rounded() {
  static auto sprite = Sprite::RoundedRect(12);
  return sprite;
}

// A button's face: rounded, with a thin dark rim that keeps its edge visible on a background
// of its own colour.
std::shared_ptr<Sprite> ButtonFace() {
  static auto sprite = Sprite::RoundedRect(12, 2, {0.25f, 0.27f, 0.26f, 1});
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Handle() {
  // A white disc with a grey rim, visible on light panels and on strong colours alike. It is
  // scaled whole, not sliced, so that it stays a disc at every window size; drawn large, so
  // that it stays smooth when the window is.
  static auto sprite = [] {
    auto disc = Sprite::RoundedRect(32, 6, {0.35f, 0.37f, 0.36f, 1});
    disc->sliceBorder = 0;
    return disc;
  }();
  return sprite;
}

SceneObject& CreateCanvas(const std::string& name) {
  auto& o = SceneObject::Create(name);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>();
  return o;
}

RectTransform& CreateRect(SceneObject& parent, const std::string& name) {
  return SceneObject::Create(name, &parent).AddComponent<RectTransform>();
}

RectTransform& Layout(const Component& component) {
  auto* rect = component.object().GetComponent<RectTransform>();
  if (!rect) throw std::logic_error(component.object().name + " is not an interface element");
  return *rect;
}

Image& CreateImage(SceneObject& parent, const std::string& name, Color color, std::shared_ptr<Sprite> sprite) {
  auto& o = CreateRect(parent, name).object();
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  return image;
}

Image& CreatePanel(SceneObject& parent, const std::string& name, Color color) {
  return CreateImage(parent, name, color, Rounded());
}

Text& CreateText(SceneObject& parent, const std::string& name, const std::string& content,
                 float fontSize, Color color) {
  auto& text = CreateRect(parent, name).object().AddComponent<Text>();
  text.text = content;
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

Button& CreateButton(SceneObject& parent, const std::string& name, const std::string& label, Color color) {
  Image& background = CreateImage(parent, name, color, ButtonFace());
  auto& button = background.object().AddComponent<Button>();
  button.targetGraphic = &background;
  Text& text = CreateText(background.object(), "Label", label, 26);
  Layout(text).Stretch(6);
  return button;
}

Slider& CreateSlider(SceneObject& parent, const std::string& name, float min, float max, float value,
                     bool wholeNumbers) {
  // The slider's own rectangle is the touch area; the track is a thinner bar inside it.
  auto& root = CreateRect(parent, name);
  root.sizeDelta = {300, 40};
  auto& slider = root.object().AddComponent<Slider>();
  Image& track = CreatePanel(root.object(), "Track", {0.75f, 0.75f, 0.72f, 1});
  track.raycastTarget = false;
  Layout(track).anchorMin = {0, 0.35f};
  Layout(track).anchorMax = {1, 0.65f};
  Layout(track).sizeDelta = {0, 0};
  Image& fill = CreatePanel(track.object(), "Fill", {0.2f, 0.55f, 0.35f, 1});
  fill.raycastTarget = false;
  Layout(fill).anchorMin = {0, 0};
  Layout(fill).anchorMax = {0, 1};
  Layout(fill).sizeDelta = {0, 0};
  Image& handle = CreateImage(root.object(), "Handle", Color::White(), Handle());
  handle.raycastTarget = false;
  Layout(handle).sizeDelta = {34, 34};
  slider.targetGraphic = &handle;
  slider.fillRect = &Layout(fill);
  slider.handleRect = &Layout(handle);
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = wholeNumbers;
  slider.SetValueWithoutNotify(value);
  return slider;
}

ColorPicker& CreateColorPicker(SceneObject& parent, const std::string& name) {
  auto& rect = CreateRect(parent, name);
  rect.sizeDelta = {260, 240};
  return rect.object().AddComponent<ColorPicker>();
}

}  // namespace engine::ui
