/*
 * Fills a modal dialog with a grid of small cards and sizes its panel to the rows in use. Build
 * makes the panel, the empty grid and the overflow line once and ties every way of closing to
 * Close. Each Show then throws away the former cards, lays out the new ones and fits the panel
 * before it opens the dialog.
 */
#include "table/dialogs/CompletedGroupsDialog.h"

#include <algorithm>
#include <string>

#include "menus/DialogBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "table/art/CardArt.h"
#include "table/views/CardController.h"

namespace rummy {

namespace ui = engine::ui;

namespace {

// A card of the grid, reference pixels, and the room between two.
constexpr engine::Vector2 kCardSize{50, 71};
constexpr float kGap = 5;
// 12 * (50 + 5) = 660. Every card brings its gap along, so the last column leaves 5 pixels free at
// the right.
constexpr float kGridWidth = CompletedGroupsDialog::CARDS_PER_ROW * (kCardSize.x + kGap);
// Above the grid the title, below it the "+N" line and the button.
constexpr float kTitleRoom = 100, kButtonRoom = 120;

// The panel as high as the rows it shows, the grid under its title.
void FitRows(engine::RectTransform& panel, engine::RectTransform& grid, int rows) {
  // A row takes 71 + 5 = 76 pixels: two rows give a grid 152 high in a panel of 100 + 152 + 120 =
  // 372.
  const float height = static_cast<float>(rows) * (kCardSize.y + kGap);
  panel.sizeDelta = {kGridWidth + 60, kTitleRoom + height + kButtonRoom};
  grid.Place({0.5f, 1}, {0, -kTitleRoom - height / 2}, {kGridWidth, height});
}

// `offset` is the card's centre measured from the grid's top left corner, so y is negative
// downwards. The value and the symbol are children of the face and go away with it when Show
// empties the grid.
void AddCard(engine::SceneObject& grid, const core::Card& card, engine::Vector2 offset, bool showColourSymbols) {
  auto& face = ui::CreateImage(grid, card.ToString(), CardArt::Colors().at(static_cast<std::size_t>(card.color)),
                               CardArt::Face());
  ui::Layout(face).Place({0, 1}, offset, kCardSize);
  face.raycastTarget = false;
  const std::string symbol = showColourSymbols ? CardController::ColourSymbol(card.color) : "";
  auto& value = ui::CreateText(face.object(), "Value", card.IsJoker() ? "J" : std::to_string(card.value), 26,
                               CardArt::labelColor);
  value.bold = true;
  // With a symbol below it the value moves up 8 pixels; alone it stays in the middle.
  ui::Layout(value).Place({0.5f, 0.5f}, {0, symbol.empty() ? 0.0f : 8.0f}, {kCardSize.x, 34});
  if (symbol.empty()) return;
  auto& mark = ui::CreateText(face.object(), "Colour", symbol, 16, CardArt::labelColor);
  ui::Layout(mark).Place({0.5f, 0.5f}, {0, -20}, {kCardSize.x, 22});
}

}  // namespace

// Read from the dialog's scale instead of a flag of its own: at half size or less it counts as
// closed.
bool CompletedGroupsDialog::IsOpen() const { return dialog && dialog->object().localScale.x > 0.5f; }

void CompletedGroupsDialog::Show(const std::vector<core::Card>& cards) {
  if (cards.empty() || !dialog || !grid) return;
  // Loops over a copy of the child list, so that destroying a child can't disturb the iteration.
  for (const auto& child : std::vector(grid->object().children())) child->Destroy();
  const std::size_t shown = std::min<std::size_t>(cards.size(), CARDS_PER_ROW * ROWS);
  for (std::size_t i = 0; i < shown; ++i) {
    // Card 14 gets column 2 and row 1, so its centre lies at x = 2 * 55 + 25 = 135 and y = -(76 +
    // 35.5) = -111.5.
    const float column = static_cast<float>(i % CARDS_PER_ROW), row = static_cast<float>(i / CARDS_PER_ROW);
    AddCard(grid->object(), cards[i],
            {column * (kCardSize.x + kGap) + kCardSize.x / 2, -(row * (kCardSize.y + kGap) + kCardSize.y / 2)},
            showColourSymbols);
  }
  // 65 cards fill the 60 places and leave "+5". When all fit, the text is emptied, since an
  // earlier Show may have set it.
  if (more) more->text = shown < cards.size() ? "+" + std::to_string(cards.size() - shown) : "";
  // Rounds up: 12 cards give (12 + 11) / 12 = 1 row, 13 give 2.
  const int rows = static_cast<int>((shown + CARDS_PER_ROW - 1) / CARDS_PER_ROW);
  FitRows(*dialog->object().GetComponent<engine::RectTransform>(), *grid, rows);
  dialog->Show();
}

void CompletedGroupsDialog::Close() {
  if (IsOpen()) dialog->Hide();
}

CompletedGroupsDialog& CompletedGroupsDialog::Build(engine::SceneObject& canvas) {
  BuiltDialog built = BuildDialog(canvas, "Completed groups dialog", "completed_groups", "Completed groups ok", "ok");
  auto& grid = ui::CreateRect(built.panel, "Completed cards");
  FitRows(*built.panel.GetComponent<engine::RectTransform>(), grid, ROWS);
  auto& more = ui::CreateText(built.panel, "Completed more", "", 20, CardArt::labelColor);
  more.alignment = engine::TextAlign::Right;
  ui::Layout(more).Place({1, 0}, {-120, 100}, {200, 28});
  auto& view = built.panel.AddComponentWith<CompletedGroupsDialog>([&](CompletedGroupsDialog& d) {
    d.dialog = &built.dialog;
    d.grid = &grid;
    d.more = &more;
  });
  // The listeners capture the component that `view` refers to, not the local name, so they stay
  // valid after Build returns for as long as the component lives.
  built.confirm.onClick.AddListener([&view] { view.Close(); });
  built.panel.GetComponent<ModalDialog>()->onEscape = [&view] { view.Close(); };
  // A tap beside the dialog closes it as well.
  if (auto* shade = built.panel.GetComponent<ModalDialog>()->shade)
    shade->object().AddComponent<engine::TapArea>().onTap.AddListener([&view](engine::Vector2) { view.Close(); });
  return view;
}

}  // namespace rummy
