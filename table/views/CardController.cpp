#include "table/views/CardController.h"

#include <map>
#include <utility>

#include "table/art/CardArt.h"
#include "table/views/CardSelection.h"

namespace rummy {

namespace {

using engine::SceneObject;

// Label places on the face, in world units from its centre: a small value in the top-left
// corner, readable in the strip that a stacked group leaves of a card and in the left part
// that the hand leaves, one large in the middle, and one small in the bottom-right corner.
// Labels and emblem lie a little nearer the viewer than their face, the shadow a little
// farther; all of a card stays within less than one z unit, the step between stacked cards.
constexpr engine::Vector3 kCornerLabel{-0.19f, 0.475f, -0.3f};
constexpr float kCornerFontSize = 0.3f, kCentreFontSize = 0.52f;
constexpr engine::Vector3 kCornerSymbol{0.27f, 0.475f, -0.3f};
constexpr float kSymbolFontSize = 0.24f;
constexpr float kEmblemSize = 0.8f;
constexpr engine::Vector3 kEmblemPlace{0, 0, -0.2f};
constexpr engine::Vector3 kShadowOffset{0.03f, -0.045f, 0.1f};

// The new object and its copies' map entry, under `parent`, with the source's name and
// transform.
SceneObject& CopyObject(const SceneObject& source, SceneObject& parent, std::map<const SceneObject*, SceneObject*>& copies) {
  SceneObject& copy = SceneObject::Create(source.name, &parent);
  copy.localPosition = source.localPosition;
  copy.localScale = source.localScale;
  copy.localRotation = source.localRotation;
  copies[&source] = &copy;
  return copy;
}

// Copies the components that make a card's look from `source` onto `copy`, then the children
// the same way, keeping their active flags.
void CopyLook(const SceneObject& source, SceneObject& copy, std::map<const SceneObject*, SceneObject*>& copies) {
  if (const auto* sprite = source.GetComponent<engine::SpriteRenderer>())
    copy.AddComponentWith<engine::SpriteRenderer>([sprite](engine::SpriteRenderer& c) {
      c.sprite = sprite->sprite;
      c.color = sprite->color;
      c.size = sprite->size;
    });
  if (const auto* label = source.GetComponent<engine::WorldText>())
    copy.AddComponentWith<engine::WorldText>([label](engine::WorldText& c) {
      c.text = label->text;
      c.fontSize = label->fontSize;
      c.color = label->color;
      c.bold = label->bold;
    });
  if (const auto* collider = source.GetComponent<engine::Collider2D>())
    copy.AddComponentWith<engine::Collider2D>([collider](engine::Collider2D& c) {
      c.size = collider->size;
      c.offset = collider->offset;
    });
  for (const auto& child : source.children()) {
    SceneObject& childCopy = CopyObject(*child, copy, copies);
    CopyLook(*child, childCopy, copies);
    childCopy.SetActive(child->activeSelf());
  }
}

SceneObject& AddSprite(const std::string& name, SceneObject& parent, std::shared_ptr<engine::Sprite> picture,
                       engine::Vector2 size, engine::Vector3 place = {}) {
  SceneObject& object = SceneObject::Create(name, &parent);
  object.localPosition = place;
  object.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = std::move(picture);
    s.size = size;
  });
  return object;
}

engine::WorldText& AddLabel(const std::string& name, SceneObject& face, engine::Vector3 place, float fontSize) {
  SceneObject& object = SceneObject::Create(name, &face);
  object.localPosition = place;
  return object.AddComponentWith<engine::WorldText>([fontSize](engine::WorldText& label) {
    label.fontSize = fontSize;
    label.color = CardArt::labelColor;
    label.bold = true;
  });
}

}  // namespace

std::string CardController::ColourSymbol(core::Card::Color color) {
  switch (color) {
    case core::Card::Color::Red: return "\u25cf";
    case core::Card::Color::Green: return "\u25b2";
    case core::Card::Color::Blue: return "\u25a0";
    case core::Card::Color::Yellow: return "\u25c6";
    case core::Card::Color::Jocker: break;
  }
  return "";
}

void CardController::InitForCard(const core::Card& shown) {
  card = shown;
  SetLabel(CardValueLabel());
  const std::string symbol = showColourSymbols && !card.IsJoker() ? ColourSymbol(card.color) : "";
  for (engine::WorldText* label : colourSymbols) label->text = symbol;
  if (auto* face = foreside ? foreside->GetComponent<engine::SpriteRenderer>() : nullptr) face->color = CardColor();
  if (jokerEmblem) jokerEmblem->SetActive(card.IsJoker());
  object().name = card.ToString();
}

std::string CardController::CardValueLabel() const { return card.IsJoker() ? "J" : std::to_string(card.value); }

void CardController::SetLabel(const std::string& value) {
  for (engine::WorldText* label : valueLabels) label->text = value;
}

engine::Color CardController::CardColor() const { return colors.at(static_cast<std::size_t>(card.color)); }

void CardController::UpdateValues() { InitForCard(card); }

engine::Bounds CardController::bounds() const {
  if (auto* face = foreside ? foreside->GetComponent<engine::SpriteRenderer>() : nullptr) return face->bounds();
  return {object().position(), {}};
}

void CardController::TriggerSelect(bool moveBack) {
  if (!selection) return;
  if (selection->card() == this) {
    if (moveBack) AnimateTransform(_originPosition, object().localScale, SELECT_DURATION);
    selection->Clear();
    return;
  }
  if (CardController* selected = selection->card()) selected->TriggerSelect(true);
  // A card tapped while a layout still moves it belongs where that move ends: it rises from
  // there and returns there.
  if (_currentTween) _currentTween->Kill(true);
  _originPosition = object().position();
  const engine::Vector3 raised{_originPosition.x, _originPosition.y + 0.2f * bounds().size().y, _originPosition.z - 10};
  AnimateTransform(raised, object().localScale, SELECT_DURATION);
  selection->Select(*this, card);
}

void CardController::HoldAt(engine::Vector3 position) {
  if (auto running = std::exchange(_currentTween, nullptr)) running->Kill(true);
  object().SetPosition(position);
}

std::shared_ptr<engine::Tween> CardController::AnimateTransform(engine::Vector3 targetPosition,
                                                                engine::Vector3 targetScale, float durationSeconds) {
  // Taken out first, so that a completion that starts a new animation is not overwritten.
  if (auto running = std::exchange(_currentTween, nullptr)) running->Kill(true);
  auto sequence = engine::Tweens::NewSequence();
  sequence->Insert(0, engine::Tweens::Move(object(), targetPosition, durationSeconds));
  sequence->Insert(0, engine::Tweens::Scale(object(), targetScale, durationSeconds));
  _currentTween = sequence;
  return sequence;
}

CardController& CardController::Instantiate(SceneObject& parent) const {
  std::map<const SceneObject*, SceneObject*> copies;
  SceneObject& root = CopyObject(object(), parent, copies);
  CopyLook(object(), root, copies);
  auto copyOf = [&copies](SceneObject* original) { return original ? copies.at(original) : nullptr; };
  return root.AddComponentWith<CardController>([&](CardController& view) {
    view.backside = copyOf(backside);
    view.foreside = copyOf(foreside);
    view.jokerEmblem = copyOf(jokerEmblem);
    view.colors = colors;
    view.selection = selection;
    view.showColourSymbols = showColourSymbols;
    for (const engine::WorldText* label : valueLabels)
      view.valueLabels.push_back(copies.at(&label->object())->GetComponent<engine::WorldText>());
    for (const engine::WorldText* label : colourSymbols)
      view.colourSymbols.push_back(copies.at(&label->object())->GetComponent<engine::WorldText>());
  });
}

CardController& CardController::BuildTemplate(SceneObject& parent) {
  SceneObject& root = SceneObject::Create("card", &parent);
  // The hand finds the tapped card by this collider.
  root.AddComponentWith<engine::Collider2D>([](engine::Collider2D& c) { c.size = CardArt::cardSize; });
  AddSprite("shadow", root, CardArt::Shadow(), CardArt::ShadowSize(), kShadowOffset);
  SceneObject& back = AddSprite("backside", root, CardArt::Back(), CardArt::cardSize);
  back.SetActive(false);
  SceneObject& face = AddSprite("foreside", root, CardArt::Face(), CardArt::cardSize);
  SceneObject& emblem = AddSprite("joker_emblem", face, CardArt::JokerEmblem(), {kEmblemSize, kEmblemSize}, kEmblemPlace);
  emblem.SetActive(false);
  std::vector<engine::WorldText*> labels{
      &AddLabel("value_top_left", face, kCornerLabel, kCornerFontSize),
      &AddLabel("value_centre", face, {0, 0, kCornerLabel.z}, kCentreFontSize),
      &AddLabel("value_bottom_right", face, {-kCornerLabel.x, -kCornerLabel.y, kCornerLabel.z}, kCornerFontSize)};
  // Top right, seen on a card of a group's stack, and bottom left, seen in a tight hand.
  std::vector<engine::WorldText*> symbols{
      &AddLabel("colour_top_right", face, kCornerSymbol, kSymbolFontSize),
      &AddLabel("colour_bottom_left", face, {-kCornerSymbol.x, -kCornerSymbol.y, kCornerSymbol.z}, kSymbolFontSize)};
  return root.AddComponentWith<CardController>([&](CardController& view) {
    view.backside = &back;
    view.foreside = &face;
    view.jokerEmblem = &emblem;
    view.valueLabels = std::move(labels);
    view.colourSymbols = std::move(symbols);
    view.colors = CardArt::Colors();
  });
}

void CardController::Update() {
  if (backside) backside->SetActive(!showForeside);
  if (foreside) foreside->SetActive(showForeside);
}

void CardController::OnDestroy() {
  if (selection) selection->Forget(*this);
}

}  // namespace rummy
