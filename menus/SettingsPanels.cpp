/*
 * Builds the two settings panels control by control and joins each panel to its controller. Small
 * helpers create an element and give it its place for a mouse; ThumbFromTopLeft then adds the
 * place for a finger. Both builders keep the same order: first the controls, then the controller
 * with pointers to them, and last the listeners, which call the controller and so need it to
 * exist.
 */
#include "menus/SettingsPanels.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menus/I18nText.h"
#include "menus/ThumbPlacement.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

using engine::Color;
using engine::TextAlign;
using engine::Vector2;
namespace ui = engine::ui;

constexpr Color kPanel{0.97f, 0.96f, 0.92f, 0.96f};
constexpr Color kInk{0.12f, 0.14f, 0.13f, 1};
// The hand-set coordinates below are all measured within this size; a panel that shrinks needs
// them laid out anew.
constexpr Vector2 kPanelSize{520, 510};

// Offsets below are from the panel's top-left corner, y downwards, as one reads a layout.
void PlaceFromTopLeft(engine::RectTransform& rect, Vector2 centre, Vector2 size) {
  // The anchor {0, 1} is the top-left corner, and the interface's y runs upwards, so the sign of y
  // is turned: a centre of {260, 40} lies 40 below the panel's top edge.
  rect.Place({0, 1}, {centre.x, -centre.y}, size);
}

// The element's place where a finger meets the screen, measured as PlaceFromTopLeft.
void ThumbFromTopLeft(const engine::Component& element, Vector2 centre, Vector2 size) {
  // ThumbPlacement takes the element's present layout as the one for a mouse, so the element must
  // have been given that place before this call.
  ThumbPlacement::On(ui::Layout(element), {{0, 1}, {centre.x, -centre.y}, size});
}

engine::Text& Label(engine::SceneObject& panel, const std::string& name, const std::string& text, Vector2 centre,
                    Vector2 size, float fontSize, TextAlign align = TextAlign::Center) {
  engine::Text& label = ui::CreateText(panel, name, text, fontSize, kInk);
  label.alignment = align;
  PlaceFromTopLeft(ui::Layout(label), centre, size);
  return label;
}

// A label whose scene text is a key of the text table.
engine::Text& KeyLabel(engine::SceneObject& panel, const std::string& key, Vector2 centre, Vector2 size,
                       float fontSize, TextAlign align = TextAlign::Center) {
  // The key serves as the object's name and as its first text, the one I18nText finds on the
  // label.
  engine::Text& label = Label(panel, key, key, centre, size, fontSize, align);
  label.object().AddComponent<I18nText>();
  return label;
}

// A label with its own German text beside the English scene text.
engine::Text& BilingualLabel(engine::SceneObject& panel, const std::string& english, const std::string& german,
                             Vector2 centre, Vector2 size, float fontSize, TextAlign align = TextAlign::Center) {
  engine::Text& label = Label(panel, english, english, centre, size, fontSize, align);
  label.object().AddComponentWith<I18Label>([&](I18Label& l) { l.textGerman = german; });
  return label;
}

// A button whose label is a key of the text table.
engine::Button& KeyButton(engine::SceneObject& panel, const std::string& name, const std::string& key,
                          Vector2 centre) {
  engine::Button& button = ui::CreateButton(panel, name, key);
  PlaceFromTopLeft(ui::Layout(button), centre, {130, 46});
  // The button's label is the first Text found among its children; the button must have one, since
  // front() of an empty list is undefined.
  button.object().GetComponentsInChildren<engine::Text>().front()->object().AddComponent<I18nText>();
  return button;
}

engine::Image& Panel(engine::SceneObject& canvas, const std::string& name, Vector2 offset) {
  engine::Image& panel = ui::CreatePanel(canvas, name, kPanel);
  // Unlike the elements inside it, a panel is placed from the middle of the canvas, with y
  // upwards.
  ui::Layout(panel).Place({0.5f, 0.5f}, offset, kPanelSize);
  return panel;
}

engine::Slider& Slider(engine::SceneObject& panel, const std::string& name, float min, float max, bool whole,
                       Vector2 centre, float width) {
  engine::Slider& slider = ui::CreateSlider(panel, name, min, max, min, whole);
  PlaceFromTopLeft(ui::Layout(slider), centre, {width, 44});
  return slider;
}

}  // namespace

// With finger-sized layout the sliders and the opponents' buttons have their centres at 124, 222,
// 358 and 455, which are 98, 136 and 97 apart. Moving one of them has to keep each of these
// distances at 96 or more.
GameConfigDialogController& BuildGameConfigPanel(engine::SceneObject& canvas, Vector2 offset) {
  engine::SceneObject& panel = Panel(canvas, "GameConfigDialog", offset).object();
  KeyLabel(panel, "new_game", {260, 40}, {480, 56}, 38).bold = true;
  // Where a finger meets the screen the sliders move up and the opponents' buttons grow, so that
  // each control's share of the touches is a thumb's height (96 reference pixels, 48 points at
  // 360 points).
  auto& playersLabel = KeyLabel(panel, "number_of_players", {215, 96}, {370, 40}, 26, TextAlign::Left);
  ThumbFromTopLeft(playersLabel, {215, 86}, {370, 40});
  // The label before it ends at x 400 (215 plus half of 370) and the value starts at 410, so the
  // two stay apart in one row.
  engine::Text& value = Label(panel, "NumberOfPlayersValue", "4", {445, 96}, {70, 40}, 28, TextAlign::Left);
  ThumbFromTopLeft(value, {445, 86}, {70, 40});
  value.bold = true;
  // Whole steps, so that the label and the stored count always agree.
  engine::Slider& players = Slider(panel, "NumberOfPlayersSlider", 2, 4, true, {260, 136}, 440);
  ThumbFromTopLeft(players, {260, 124}, {440, 44});
  auto& difficultyLabel = KeyLabel(panel, "difficulty", {260, 186}, {460, 40}, 26);
  ThumbFromTopLeft(difficultyLabel, {260, 180}, {460, 40});
  // Not in whole steps, unlike the other two sliders of this panel: any value from 0 to 1 can be
  // set.
  engine::Slider& difficulty = Slider(panel, "DifficultySlider", 0, 1, false, {260, 224}, 440);
  ThumbFromTopLeft(difficulty, {260, 222}, {440, 44});
  // The two end labels reach from 40 to 240 and from 280 to 480. Aligned left and right, they
  // begin and end with the slider above, which runs from 40 to 480.
  auto& easy = KeyLabel(panel, "easy", {140, 258}, {200, 32}, 20, TextAlign::Left);
  ThumbFromTopLeft(easy, {140, 254}, {200, 32});
  auto& hard = KeyLabel(panel, "hard", {380, 258}, {200, 32}, 20, TextAlign::Right);
  ThumbFromTopLeft(hard, {380, 254}, {200, 32});
  // What the slider really changes, so that nobody expects stronger opponents from it.
  auto& meaning = KeyLabel(panel, "difficulty_meaning", {260, 288}, {480, 30}, 17);
  // Lower than its 30 for a mouse, to fit the gap: 283 with a height of 26 covers 270 to 296,
  // between the end labels, which stop at 270, and the speed label, which starts at 298.
  ThumbFromTopLeft(meaning, {260, 283}, {480, 26});
  auto& speedLabel = KeyLabel(panel, "speed", {260, 330}, {460, 40}, 26);
  ThumbFromTopLeft(speedLabel, {260, 318}, {460, 40});
  // Three whole steps: slow, the normal pace, fast.
  engine::Slider& speed = Slider(panel, "SpeedSlider", 0, 2, true, {260, 368}, 440);
  ThumbFromTopLeft(speed, {260, 358}, {440, 44});
  auto& slow = KeyLabel(panel, "slow", {140, 402}, {200, 32}, 20, TextAlign::Left);
  ThumbFromTopLeft(slow, {140, 392}, {200, 32});
  auto& fast = KeyLabel(panel, "fast", {380, 402}, {200, 32}, 20, TextAlign::Right);
  ThumbFromTopLeft(fast, {380, 392}, {200, 32});
  auto& opponents = KeyLabel(panel, "opponents", {105, 465}, {170, 44}, 26, TextAlign::Left);
  ThumbFromTopLeft(opponents, {105, 455}, {170, 44});
  engine::Button& classic = KeyButton(panel, "ClassicOpponentsButton", "opponents_classic", {290, 465});
  // Grown from 46 to 60, the button ends at 485, still inside the panel's 510. The width stays at
  // 130, since the centres are 140 apart and only 10 is left between the two buttons.
  ThumbFromTopLeft(classic, {290, 455}, {130, 60});
  engine::Button& strong = KeyButton(panel, "StrongOpponentsButton", "opponents_strong", {430, 465});
  ThumbFromTopLeft(strong, {430, 455}, {130, 60});
  auto& controller = panel.AddComponentWith<GameConfigDialogController>([&](GameConfigDialogController& c) {
    c.numberOfPlayerSlider = &players;
    c.numberOfPlayersValue = &value;
    c.difficultySlider = &difficulty;
    c.speedSlider = &speed;
    c.classicOpponentsButton = &classic;
    c.strongOpponentsButton = &strong;
  });
  // The listeners hold a reference to the component itself and not to a local of this function, so
  // they stay valid after it returns. They drop the value they are given, as the controller's
  // methods take none.
  players.onValueChanged.AddListener([&controller](float) { controller.NumberOfPlayersChanged(); });
  difficulty.onValueChanged.AddListener([&controller](float) { controller.DifficultyChanged(); });
  speed.onValueChanged.AddListener([&controller](float) { controller.SpeedChanged(); });
  classic.onClick.AddListener([&controller] { controller.ClassicOpponentsChosen(); });
  strong.onClick.AddListener([&controller] { controller.StrongOpponentsChosen(); });
  return controller;
}

GameSettingsController& BuildGameSettingsPanel(engine::SceneObject& canvas, Vector2 offset, Color defaultBackground) {
  engine::SceneObject& panel = Panel(canvas, "GameSettings", offset).object();
  BilingualLabel(panel, "Settings", "Einstellungen", {260, 40}, {480, 56}, 38).bold = true;
  // Where a finger meets the screen the colour picker is lower, so that the rows of controls
  // under it stand a thumb's height (96 reference pixels, 48 points at 360 points) apart.
  auto& backgroundLabel = BilingualLabel(panel, "Background colour", "Hintergrundfarbe", {260, 98}, {480, 40}, 26);
  ThumbFromTopLeft(backgroundLabel, {260, 86}, {480, 32});
  engine::ColorPicker& picker = ui::CreateColorPicker(panel, "ColorPicker");
  PlaceFromTopLeft(ui::Layout(picker), {160, 232}, {260, 200});
  // Less than half as high as for a mouse, the picker covers 102 to 194. It starts right where the
  // heading ends (86 plus half of 32).
  ThumbFromTopLeft(picker, {160, 148}, {260, 92});
  engine::Image& preview = ui::CreatePanel(panel, "Preview", defaultBackground);
  PlaceFromTopLeft(ui::Layout(preview), {405, 210}, {170, 110});
  ThumbFromTopLeft(preview, {405, 130}, {170, 56});
  auto& previewLabel = BilingualLabel(panel, "Preview", "Vorschau", {405, 288}, {190, 36}, 22);
  // Preview and caption together fill the picker's height: the preview covers 102 to 158, the
  // caption 160 to 194.
  ThumbFromTopLeft(previewLabel, {405, 177}, {190, 34});
  // The three rows stand exactly 96 apart. With controls 56 high, the last row ends at 482, inside
  // the panel's 510.
  constexpr float kThumbVolumeY = 262, kThumbSymbolsY = 358, kThumbLanguageY = 454;
  auto& volumeLabel = BilingualLabel(panel, "Volume", "Lautstärke", {100, 368}, {150, 40}, 26, TextAlign::Left);
  ThumbFromTopLeft(volumeLabel, {100, kThumbVolumeY}, {150, 40});
  engine::Slider& volume = Slider(panel, "VolumeSlider", 0, 1, false, {345, 368}, 300);
  ThumbFromTopLeft(volume, {345, kThumbVolumeY}, {300, 56});
  auto& symbolsLabel = KeyLabel(panel, "colour_symbols", {185, 422}, {330, 40}, 24, TextAlign::Left);
  ThumbFromTopLeft(symbolsLabel, {185, kThumbSymbolsY}, {330, 40});
  engine::Button& symbols = ui::CreateButton(panel, "ColourSymbolsButton", "on");
  PlaceFromTopLeft(ui::Layout(symbols), {430, 422}, {130, 44});
  ThumbFromTopLeft(symbols, {430, kThumbSymbolsY}, {130, 56});
  // Each language by its own name; "system" follows the device.
  auto& languageLabel = KeyLabel(panel, "language", {78, 474}, {126, 40}, 24, TextAlign::Left);
  ThumbFromTopLeft(languageLabel, {78, kThumbLanguageY}, {126, 40});
  // Pairs each choice with its button, for the controller as well as for the listeners added at
  // the end. An empty language stands for following the device.
  std::vector<std::pair<std::optional<engine::SystemLanguage>, engine::Button*>> languages;
  const std::pair<std::optional<engine::SystemLanguage>, const char*> choices[] = {
      {std::nullopt, "language_system"}, {engine::SystemLanguage::German, "Deutsch"},
      {engine::SystemLanguage::English, "English"}};
  // The centres come to 203, 321 and 439. Steps of 118 leave 6 between buttons 112 wide and 4
  // between the thumb's, 114 wide; the last one ends at 496 of the panel's 520. A longer label or
  // a fourth language needs new numbers here.
  float x = 203;
  for (const auto& [language, text] : choices) {
    engine::Button& button = ui::CreateButton(panel, std::string("Language ") + text, text);
    PlaceFromTopLeft(ui::Layout(button), {x, 474}, {112, 44});
    ThumbFromTopLeft(button, {x, kThumbLanguageY}, {114, 56});
    engine::Text& label = *button.object().GetComponentsInChildren<engine::Text>().front();
    label.fontSize = 20;  // the same size for all three, the longest fitting
    // Only the device's choice has a key of the text table as its label. The languages' own names
    // read the same in every language and must stay as they are.
    if (!language) label.object().AddComponent<I18nText>();
    languages.emplace_back(language, &button);
    x += 118;
  }
  auto& controller = panel.AddComponentWith<GameSettingsController>([&](GameSettingsController& c) {
    c.colorPicker = &picker;
    c.background = &preview;
    c.volumeSlider = &volume;
    // The button's own label is what the controller gets to show the state with; it has no
    // I18nText added here.
    c.colourSymbolsState = symbols.object().GetComponentsInChildren<engine::Text>().front();
    c.languageButtons = languages;
  });
  // Each listener keeps its own copy of the language, because the list is a local that is gone
  // once this function returns.
  for (const auto& choice : languages)
    choice.second->onClick.AddListener([&controller, language = choice.first] { controller.LanguageChosen(language); });
  volume.onValueChanged.AddListener([&controller](float) { controller.VolumeChanged(); });
  symbols.onClick.AddListener([&controller] { controller.ColourSymbolsToggled(); });
  return controller;
}

}  // namespace rummy
