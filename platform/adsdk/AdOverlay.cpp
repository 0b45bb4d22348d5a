#include "platform/adsdk/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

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

}  // namespace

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
  auto& label = CreateText(p, "Label", rewarded ? "Rewarded video" : "Advertisement", 24, kMuted);
  Layout(label).Place({0, 1}, {150, -36}, {260, 40});

  auto& creative = CreatePanel(p, "Creative", kCreative);
  Layout(creative).Place({0.5f, 0.5f}, {0, 10}, {960, 400});
  auto& headline = CreateText(creative.object(), "Headline", "Simulated ad", 60, engine::Color::White());
  headline.bold = true;
  Layout(headline).Place({0.5f, 0.5f}, {0, 50}, {700, 90});
  auto& body = CreateText(creative.object(), "Body", "A test ad of the simulated network", 28,
                          engine::Color::White());
  Layout(body).Place({0.5f, 0.5f}, {0, -30}, {700, 50});

  auto& adapter = CreateText(p, "Adapter", "Served by " + options_.mediationAdapter, 18, kMuted);
  Layout(adapter).Place({0.5f, 0}, {0, 32}, {760, 30});

  if (rewarded) {
    countdown_ = &CreateText(p, "Countdown", "", 30, kInk);
    countdown_->bold = true;
    Layout(*countdown_).Place({0.5f, 0}, {0, 72}, {600, 44});
    ShowCountdown();
  }

  auto& close = CreateButton(p, "Close", "Close");
  Layout(close).Place({1, 1}, {-90, -36}, {140, 52});
  close.onClick.AddListener([this] { Close(); });
}

void AdOverlay::ShowCountdown() {
  countdown_->text = rewardEarned_ ? "Reward earned"
                                   : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s";
}

void AdOverlay::Update() {
  if (options_.kind != Kind::RewardedVideo || rewardEarned_) return;
  remaining_ -= engine::Time::deltaTime();
  if (remaining_ <= 0) {
    remaining_ = 0;
    rewardEarned_ = true;
    if (options_.onRewardEarned) options_.onRewardEarned();
  }
  ShowCountdown();
}

void AdOverlay::Close() {
  if (closed_) return;
  closed_ = true;
  if (shown_ == this) shown_ = nullptr;
  auto onClosed = std::move(options_.onClosed);
  object().Destroy();
  if (onClosed) onClosed();
}

}  // namespace adsdk
