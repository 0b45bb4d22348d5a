/*
 * Decides after a won game whether to ask for a rating, and builds the dialog that asks. The
 * counters live in the player preferences, so the rhythm carries over between runs: IsDue advances
 * the win count, and PromptIfNetworkReachable records the count at which it showed the dialog.
 */
#include "platform/rating/RatingPrompt.h"

#include "core/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"

namespace rummy {
namespace {

using engine::PlayerPrefs;

struct Texts {
  const char* question;
  const char* rate;
  const char* later;
};

Texts DialogTexts() {
  if (engine::Device::systemLanguage() == engine::SystemLanguage::German)
    return {"Gefällt dir Rummy? Bewerte das Spiel!", "Bewerten", "Später"};
  return {"Do you enjoy Rummy? Rate the game!", "Rate", "Later"};
}

void Close(engine::SceneObject& canvas) { canvas.Destroy(); }

}  // namespace

// Each call counts a win, so call it exactly once per won game. The first prompt is due at win 3;
// if shown then, the next is due at 13 (13 - 3 = 10). If it was not shown, last stays 0 and win 4
// is due again.
bool RatingPrompt::IsDue() {
  const int won = PlayerPrefs::GetInt(WON_GAMES_KEY, 0) + 1;
  PlayerPrefs::SetInt(WON_GAMES_KEY, won);
  if (PlayerPrefs::GetInt(RATED_KEY, 0) != 0) return false;
  const int last = PlayerPrefs::GetInt(PROMPTED_AT_KEY, 0);
  return last == 0 ? won >= FIRST_PROMPT : won - last >= PROMPT_INTERVAL;
}

std::string RatingPrompt::StoreLink() {
  if (engine::Device::platform() == engine::RuntimePlatform::Android)
    return "market://details?id=" + engine::Device::packageIdentifier();
  return "";
}

void RatingPrompt::PromptIfNetworkReachable() {
  // Leaves before recording anything, so a prompt missed offline remains due.
  if (!NetworkReachable()) return;
  PlayerPrefs::SetInt(PROMPTED_AT_KEY, PlayerPrefs::GetInt(WON_GAMES_KEY, 0));
  namespace ui = engine::ui;
  const Texts texts = DialogTexts();
  auto& canvas = ui::CreateCanvas("Rating prompt");
  engine::World::Current().DontDestroyOnLoad(canvas);
  auto& backdrop = ui::CreateImage(canvas, "Backdrop", {0, 0, 0, 0.45f});
  ui::Layout(backdrop).Stretch();
  auto& dialog = ui::CreatePanel(canvas, "Rating dialog", {0.97f, 0.96f, 0.92f, 1});
  ui::Layout(dialog).Place({0.5f, 0.5f}, {0, 0}, {560, 230});
  ui::Layout(ui::CreateText(dialog.object(), "Question", texts.question, 30)).Place({0.5f, 1}, {0, -70}, {500, 90});
  auto& rate = ui::CreateButton(dialog.object(), "Rating rate", texts.rate, {0.98f, 0.80f, 0.30f, 1});
  ui::Layout(rate).Place({0.5f, 0}, {-130, 55}, {220, 60});
  auto& later = ui::CreateButton(dialog.object(), "Rating later", texts.later);
  ui::Layout(later).Place({0.5f, 0}, {130, 55}, {220, 60});
  rate.onClick.AddListener([&canvas] {
    // Stored before the link is tried, so prompting ends even if the store page does not open.
    PlayerPrefs::SetInt(RATED_KEY, 1);
    const std::string link = StoreLink();
    if (!link.empty() && !engine::Device::OpenURL(link)) zolb::core::Log::Warning("The store page cannot be opened");
    // Closing comes last, as it destroys the canvas holding this button.
    Close(canvas);
  });
  later.onClick.AddListener([&canvas] { Close(canvas); });
}

}  // namespace rummy
