/*
 * Draws a simulated banner as a plain labelled strip and takes it away again. Show and Hide set an
 * atomic flag and then go through ShowStrip, which builds a canvas when none exists and otherwise
 * switches the existing one on or off. The view holds that canvas only weakly, so it does not keep
 * it alive.
 */
#include "platform/adsdk/BannerView.h"

#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"

namespace adsdk {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

void BannerView::Show() {
  visible_.store(true);
  ShowStrip(true);
}

void BannerView::Hide() {
  visible_.store(false);
  ShowStrip(false);
}

void BannerView::Destroy() {
  LoadableAd::Destroy();
  visible_.store(false);
  if (auto strip = strip_.lock()) strip->Destroy();
}

void BannerView::ShowStrip(bool shown) {
  if (auto strip = strip_.lock()) {
    strip->SetActive(shown);
    return;
  }
  if (!shown) return;
  using namespace engine::ui;
  // A canvas of its own, made when first shown, so it is drawn over the game's canvases.
  auto& canvas = CreateCanvas("AdBanner");
  engine::World::Current().DontDestroyOnLoad(canvas);
  auto& banner = CreateImage(canvas, "Banner", {0.16f, 0.38f, 0.78f, 1});
  // The top banner anchors at y = 1 and shifts down by half its height, the bottom one at y = 0
  // and shifts up. With a height of 50 that is -25 or +25, which puts the strip's outer edge on
  // the screen's edge.
  const float y = position_ == AdPosition::Top ? 1.f : 0.f;
  const float height = static_cast<float>(size_.height);
  Layout(banner).Place({0.5f, y}, {0, (y > 0 ? -1 : 1) * height / 2}, {static_cast<float>(size_.width), height});
  Layout(CreateText(banner.object(), "Label", "Simulated banner", 20, engine::Color::White())).Stretch();
  strip_ = canvas.shared_from_this();
}

}  // namespace adsdk
