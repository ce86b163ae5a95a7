// Drawing: a software-rendered frame of a full scene, and a label's first layout and draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/SoftwareSurface.h"
#include "engine/backends/TextCache.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/LayoutCache.h"
#include "engine/ui/UIElement.h"

using namespace engine;

namespace {

// BuildScene picks from this list with i % 10, so the modulus and the number of strings must
// change together. Right-to-left words, digits, and named and hex colour tags are mixed here.
const char* kTexts[] = {
    "سکه: 1250 (ویژه) <color=yellow>+50</color>", "بازی", "فروشگاه", "تنظیمات", "رکورد: 98765",
    "<color=#FFAE00>جایزه روزانه</color>", "ماموریت ها", "تیم من", "شروع", "ادامه (2 بار)"};

void Setup() {
  Engine::Reset();
  EngineOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "velkara-bench-render";
  Engine::Init(o);
  SpriteCatalog::Get().Load(std::string(VELKARA_SOURCE_DIR) + "/tests/fixtures/render/sprites.json");
}

// 300 sprites of every shape over the visible track, 30 labels on a canvas.
void BuildScene() {
  GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 5;
  const char* sprites[] = {"TestCoin", "TestCrate", "TestPanel", "TestRing", "TestBlank", "Unlisted"};
  for (int i = 0; i < 300; ++i) {
    auto* g = GameObject::Create("sprite");
    // i % 30 is the column and i / 30, an integer division, the row: 30 columns by 10 rows. The
    // last sprite, i = 299, is column 29, row 9, and lands at about (10.3, 4.5).
    g->transform().localPosition = {-10.0f + (i % 30) * 0.7f, -4.5f + (i / 30) * 1.0f, 0};
    g->transform().localRotationZ = (i % 7 == 0) ? 20.0f : 0.0f;
    // Both i % 6 and i % 5 repeat every 30 sprites, the length of a row, so each column holds one
    // sprite name and one last argument from bottom to top.
    auto* s = g->AddComponent<SpriteRenderer>(sprites[i % 6], Vec2{0.9f, 0.9f}, i % 5);
    // Every fourth sprite is translucent, 75 of the 300, so the frame has blending to do as well
    // as opaque drawing.
    s->color.a = (i % 4 == 0) ? 0.7f : 1.0f;
  }
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 30; ++i) {
    auto* g = GameObject::Create("label", canvas);
    // Five columns by six rows; the last label, i = 29, sits at (500, 200). Each text appears on
    // three labels.
    g->transform().localPosition = {-500.0f + (i % 5) * 250, -250.0f + (i / 5) * 90, 0};
    auto* l = g->AddComponent<Label>(kTexts[i % 10], 26);
    l->size = {240, 60};
  }
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper
// middle value: {1, 2, 3, 4} yields 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Target: under 4 ms median at 1280 x 592, labels cached.
void BM_SoftwareFrame(benchmark::State& state) {
  Setup();
  SoftwareSurface surface(1280, 592);
  BuildScene();
  surface.RenderFrame();  // shapes the labels once
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    surface.RenderFrame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // With UseManualTime the library counts only the seconds handed over here; the same value is
    // kept for the median.
    state.SetIterationTime(s);
    times.push_back(s);
  }
  state.counters["median_ms"] = Median(times) * 1e3;
  Engine::Reset();
}
BENCHMARK(BM_SoftwareFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A label's first layout: a text never seen before, through the shared layout cache.
// Target: under 200 us.
void BM_LabelFirstLayout(benchmark::State& state) {
  Setup();
  TextStyle style;
  style.fontSize = 28;
  int n = 0;
  std::vector<double> times;
  for (auto _ : state) {
    std::string text = "سکه: ";
    // The counter makes each text in this loop different, and starting at 100000 keeps it at six
    // digits for the first 900,000 rounds, so the lengths match.
    text += std::to_string(100000 + n++);
    text += " (ویژه) <color=yellow>+50</color>";
    const auto t0 = std::chrono::steady_clock::now();
    // Taking the address keeps the result in use without copying the layout into the timing.
    benchmark::DoNotOptimize(&LayoutCache::Shared().Get(text, style));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    times.push_back(s);
  }
  state.counters["median_us"] = Median(times) * 1e6;
}
BENCHMARK(BM_LabelFirstLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same label's first draw as the renderer does it: layout plus its image.
void BM_LabelFirstDraw(benchmark::State& state) {
  Setup();
  TextCache cache;
  TextStyle style;
  style.fontSize = 28;
  int n = 0;
  std::vector<double> times;
  for (auto _ : state) {
    std::string text = "سکه: ";
    text += std::to_string(100000 + n++);
    text += " (ویژه) <color=yellow>+50</color>";
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(&cache.Get(text, style, 1));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    times.push_back(s);
    // Runs after the clock is read, so emptying the cache costs the sample nothing. It bounds the
    // memory held, and no later round needs a dropped entry because its text is new.
    if (cache.Size() > 256) cache.Clear();
  }
  state.counters["median_us"] = Median(times) * 1e6;
}
BENCHMARK(BM_LabelFirstDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
