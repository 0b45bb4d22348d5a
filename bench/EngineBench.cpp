// Frame time of the engine at 1280x720: 200 card-sized sprites moving and 40 texts, drawn by
// the SDL front end. Each benchmark iteration is one whole frame (events, step, drawing,
// presentation); the median and the 99th percentile are reported in milliseconds.
//   SDL_VIDEODRIVER=offscreen build/release/bench/engine_bench
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/engine_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuilder.h"
#include "platform/sdl/Application.h"

namespace {

// Moves its card around an ellipse of its own, every frame.
class Orbit : public engine::Behaviour {
 public:
  float phase = 0, radius = 1;

 protected:
  void Update() override {
    const float t = static_cast<float>(engine::Time::time()) + phase;
    object().localPosition.x = std::cos(t) * radius * 1.6f;
    object().localPosition.y = std::sin(t * 1.3f) * radius;
  }
};

void BuildTable(engine::World&) {
  auto& cam = engine::SceneObject::Create("Main Camera");
  cam.localPosition = {0, 0, -10};
  cam.AddComponent<engine::Camera>();
  const auto face = engine::Sprite::RoundedRect(10, 2, {0.2f, 0.2f, 0.2f, 1});
  for (int i = 0; i < 200; ++i) {
    auto& card = engine::SceneObject::Create("card" + std::to_string(i));
    card.localPosition.z = static_cast<float>(i) * 0.01f;
    auto& sprite = card.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = face;
    sprite.size = {0.9f, 1.3f};  // about 65 x 94 pixels, a card of the hand
    sprite.color = engine::HsvToRgb(static_cast<float>(i % 12) / 12.0f, 0.25f, 1);
    card.AddComponentWith<Orbit>([i](Orbit& o) {
      o.phase = static_cast<float>(i) * 0.37f;
      o.radius = 1.0f + static_cast<float>(i % 20) * 0.18f;
    });
  }
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  for (int i = 0; i < 40; ++i) {
    auto& text = engine::ui::CreateText(canvas, "t" + std::to_string(i), "Spielpunkte " + std::to_string(i * 37),
                                        22, engine::Color::White());
    engine::ui::Layout(text).Place({0, 1}, {120.0f + float(i % 5) * 250, -30.0f - float(i / 5) * 40}, {240, 36});
  }
}

void BM_FrameWithMovingCardsAndTexts(benchmark::State& state) {
  engine::AppOptions options;
  options.unpaced = true;
  options.title = "engine bench";
  engine::Application app(options);
  if (!app.ok()) {
    state.SkipWithError("no window");
    return;
  }
  app.world().RegisterScene("Table", BuildTable);
  app.world().LoadScene("Table");
  for (int i = 0; i < 30; ++i) app.Frame();  // textures and texts made, caches warm
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app.Frame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_FrameWithMovingCardsAndTexts)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
