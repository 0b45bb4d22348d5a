// Frame time of the engine at 1280x720: 200 card-sized sprites moving and 40 texts, drawn by
// the SDL front end, against a minimal SDL program drawing the same picture in a second window
// of the same process. Frames of the two alternate, so that the machine's noise falls on both;
// each is a whole frame (events, step, drawing, one pixel read back so that the rasterizer has
// done its work, presentation). Reported: the median and the 99th percentile of each in
// milliseconds, and the engine's over the minimal program's.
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
#include "bench/MinimalSdl.h"
#include "platform/sdl/Application.h"

namespace {

// Moves its card around an ellipse of its own, every frame.
class Orbit : public engine::Behaviour {
 public:
  int index = 0;

 protected:
  void Update() override {
    const SDL_FPoint p = bench::CardPosition(index, engine::Time::time());
    object().localPosition.x = p.x;
    object().localPosition.y = p.y;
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
    card.AddComponentWith<Orbit>([i](Orbit& o) { o.index = i; });
  }
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  for (int i = 0; i < 40; ++i) {
    auto& text = engine::ui::CreateText(canvas, "t" + std::to_string(i), "Spielpunkte " + std::to_string(i * 37),
                                        22, engine::Color::White());
    engine::ui::Layout(text).Place({0, 1}, {120.0f + float(i % 5) * 250, -30.0f - float(i / 5) * 40}, {240, 36});
  }
}

struct Times {
  std::vector<double> ms;
  double Median() { return At(50); }
  double P99() { return At(99); }
  double At(int percent) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, ms.size() * percent / 100)];
  }
};

template <typename F>
double Milliseconds(F&& frame) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FrameAgainstMinimalSdl(benchmark::State& state) {
  engine::AppOptions options;
  options.unpaced = true;
  options.title = "engine bench";
  engine::Application app(options);
  SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!app.ok() || !renderer) {
    state.SkipWithError("no window");
    return;
  }
  app.world().RegisterScene("Table", BuildTable);
  app.world().LoadScene("Table");
  {
    bench::MinimalSdl minimal(renderer, 1280, 720);
    for (int i = 0; i < 30; ++i) {  // textures and texts made, caches warm
      app.Frame();
      app.WaitForDrawing();  // so that no queued frame is left for the first timed one
      minimal.Frame(i / 60.0);
    }
    Times engineTimes, sdlTimes;
    int frame = 30;
    for (auto _ : state) {
      const double engineMs = Milliseconds([&] {
        app.Frame();
        app.WaitForDrawing();  // as the minimal program reads its frame back
      });
      const double sdlMs = Milliseconds([&] { minimal.Frame(frame++ / 60.0); });
      engineTimes.ms.push_back(engineMs);
      sdlTimes.ms.push_back(sdlMs);
      state.SetIterationTime(engineMs / 1000);
    }
    state.counters["engine_median_ms"] = engineTimes.Median();
    state.counters["engine_p99_ms"] = engineTimes.P99();
    state.counters["sdl_median_ms"] = sdlTimes.Median();
    state.counters["sdl_p99_ms"] = sdlTimes.P99();
    state.counters["p99_ratio"] = engineTimes.P99() / sdlTimes.P99();
    state.counters["median_ratio"] = engineTimes.Median() / sdlTimes.Median();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_FrameAgainstMinimalSdl)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
