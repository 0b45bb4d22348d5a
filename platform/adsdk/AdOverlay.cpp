/*
 * Draws a simulated ad on its own canvas and reports its course through two callbacks. Open stores
 * the options and the starting seconds before it builds the widgets, because Build reads both.
 * From then on Update counts a rewarded video down frame by frame and reports the reward once,
 * while Close can end the ad at any time, with or without the reward. A static pointer names the
 * overlay on screen until it is closed or destroyed.
 */
#include "platform/adsdk/AdOverlay.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/StringExtensions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"

namespace adsdk {
namespace {

constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.04f, 0.88f};
constexpr engine::Color kPanel{0.98f, 0.97f, 0.93f, 1};
constexpr engine::Color kCreative{0.16f, 0.38f, 0.78f, 1};
constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr engine::Color kMuted{0.42f, 0.42f, 0.46f, 1};

const std::map<std::string, std::string>& EnglishTexts() {
  static const std::map<std::string, std::string> texts = {
      {"ad_advertisement", "Advertisement"},
      {"ad_rewarded_video", "Rewarded video"},
      {"ad_headline", "Simulated ad"},
      {"ad_body", "A test ad of the simulated network"},
      {"ad_served_by", "Served by ${0}"},
      {"ad_reward_in", "Reward in ${0} s"},
      {"ad_reward_earned", "Reward earned"},
      {"ad_close", "Close"},
  };
  return texts;
}

}  // namespace

AdOverlay::TextProvider& AdOverlay::textProvider() {
  // A local static is made on first use, so a provider can be set whatever the order in which
  // other statics are initialized.
  static TextProvider provider;
  return provider;
}

void AdOverlay::SetTextProvider(TextProvider provider) { textProvider() = std::move(provider); }

std::string AdOverlay::TextOf(const std::string& key, const std::string& value) {
  std::string text = textProvider() ? textProvider()(key) : key;
  // A text equal to its key counts as untranslated, which also covers the case of no provider. The
  // lookup throws for a key missing from the English table, so a new key needs an entry there.
  if (text == key) text = EnglishTexts().at(key);
  return zolb::core::StringExtensions::ReplaceAll(std::move(text), "${0}", value);
}

AdOverlay* AdOverlay::shown_ = nullptr;

AdOverlay& AdOverlay::Open(Options options) {
  auto& canvas = engine::ui::CreateCanvas("AdOverlay");
  engine::World::Current().DontDestroyOnLoad(canvas);
  auto& overlay = canvas.AddComponent<AdOverlay>();
  overlay.options_ = std::move(options);
  overlay.remaining_ = overlay.options_.videoSeconds;
  overlay.Build();
  shown_ = &overlay;
  return overlay;
}

AdOverlay* AdOverlay::Shown() { return shown_; }

AdOverlay::~AdOverlay() {
  // Another overlay may have been opened since, and its pointer must stay.
  if (shown_ == this) shown_ = nullptr;
}

void AdOverlay::Build() {
  using namespace engine::ui;
  auto& root = object();
  // The backdrop takes every tap, so nothing of the game below reacts while the ad is up.
  Layout(CreateImage(root, "Backdrop", kBackdrop)).Stretch();
  auto& panel = CreatePanel(root, "Panel", kPanel);
  Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {1040, 620});
  auto& p = panel.object();

  const bool rewarded = options_.kind == Kind::RewardedVideo;
  auto& label = CreateText(p, "Label", TextOf(rewarded ? "ad_rewarded_video" : "ad_advertisement"), 24, kMuted);
  Layout(label).Place({0, 1}, {150, -36}, {260, 40});

  auto& creative = CreatePanel(p, "Creative", kCreative);
  Layout(creative).Place({0.5f, 0.5f}, {0, 10}, {960, 400});
  auto& headline = CreateText(creative.object(), "Headline", TextOf("ad_headline"), 60, engine::Color::White());
  headline.bold = true;
  Layout(headline).Place({0.5f, 0.5f}, {0, 50}, {700, 90});
  auto& body = CreateText(creative.object(), "Body", TextOf("ad_body"), 28, engine::Color::White());
  Layout(body).Place({0.5f, 0.5f}, {0, -30}, {700, 50});

  auto& servedBy = CreateText(p, "Served by", TextOf("ad_served_by", options_.networkName), 18, kMuted);
  Layout(servedBy).Place({0.5f, 0}, {0, 32}, {760, 30});

  // For an interstitial countdown_ stays null; Update returns early for that kind, so
  // ShowCountdown is not reached.
  if (rewarded) {
    countdown_ = &CreateText(p, "Countdown", "", 30, kInk);
    countdown_->bold = true;
    Layout(*countdown_).Place({0.5f, 0}, {0, 72}, {600, 44});
    ShowCountdown();
  }

  auto& close = CreateButton(p, "Close", TextOf("ad_close"));
  Layout(close).Place({1, 1}, {-90, -36}, {140, 52});
  close.onClick.AddListener([this] { Close(); });
}

void AdOverlay::ShowCountdown() {
  // Rounding up shows 5 with 4.2 s left, and keeps 0 off the screen until the text changes to the
  // earned one.
  countdown_->text = rewardEarned_ ? TextOf("ad_reward_earned")
                                   : TextOf("ad_reward_in", std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void AdOverlay::Update() {
  if (options_.kind != Kind::RewardedVideo || rewardEarned_) return;
  engine::World::Current().KeepAwake();  // the countdown runs on the frame clock
  remaining_ -= engine::Time::deltaTime();
  if (remaining_ <= 0) {
    remaining_ = 0;
    // Set before the callback runs, so the early return above keeps the reward from being reported
    // again in later frames.
    rewardEarned_ = true;
    if (options_.onRewardEarned) options_.onRewardEarned();
  }
  ShowCountdown();
}

void AdOverlay::Close() {
  // A second call does nothing, so onClosed runs at most once.
  if (closed_) return;
  closed_ = true;
  if (shown_ == this) shown_ = nullptr;
  // Moved out first, so that the call below does not rely on options_ once the object is
  // destroyed. As shown_ is cleared by then, the callback sees no overlay and a new one it opens
  // keeps its place.
  auto onClosed = std::move(options_.onClosed);
  object().Destroy();
  if (onClosed) onClosed();
}

}  // namespace adsdk
