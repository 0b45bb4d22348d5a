// Building blocks for scene builders: canvases, panels, texts, buttons, sliders and colour
// pickers with their usual children and looks. Each returns the new element's main component;
// its RectTransform is reached with Layout().
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/ColorPicker.h"
#include "platform/engine/Controls.h"

namespace engine::ui {

SceneObject& CreateCanvas(const std::string& name);
RectTransform& CreateRect(SceneObject& parent, const std::string& name);
RectTransform& Layout(const Component& component);
// A panel with rounded corners.
Image& CreatePanel(SceneObject& parent, const std::string& name, Color color);
Image& CreateImage(SceneObject& parent, const std::string& name, Color color,
                   std::shared_ptr<Sprite> sprite = nullptr);
Text& CreateText(SceneObject& parent, const std::string& name, const std::string& text,
                 float fontSize, Color color = Color::Black());
// A rounded button with a centred label (the label is the first Text below it).
Button& CreateButton(SceneObject& parent, const std::string& name, const std::string& label,
                     Color color = {0.95f, 0.95f, 0.9f, 1});
Slider& CreateSlider(SceneObject& parent, const std::string& name, float min, float max,
                     float value, bool wholeNumbers);
ColorPicker& CreateColorPicker(SceneObject& parent, const std::string& name);
// The round handle of sliders and pickers.
std::shared_ptr<Sprite> Handle();

}  // namespace engine::ui
