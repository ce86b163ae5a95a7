#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/text/GlyphRaster.h"
#include "engine/text/LayoutCache.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

const std::string kCoinLabel = "سکه: 1250 (ویژه) <color=yellow>+50</color>";
const std::string kMission =
    "توی استادیوم یا منطقه برفی <color=yellow><size=45>12</color></size> گل بزن و "
    "<color=yellow>30</color> سکه جمع کن";

// A label's first layout: parse, bidi, shape, lines. Should stay well under 200 us.
void BM_FirstLayout(benchmark::State& state) {
  FontSet::Default();
  TextStyle style;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(kCoinLabel, style));
}
BENCHMARK(BM_FirstLayout)->Unit(benchmark::kMicrosecond);

// A single-word label, the common case for counters and buttons.
void BM_FirstLayoutOneWord(benchmark::State& state) {
  TextStyle style;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText("سکه", style));
}
BENCHMARK(BM_FirstLayoutOneWord)->Unit(benchmark::kMicrosecond);

// A wrapped mission text, shaped once to measure and again per line.
void BM_FirstLayoutWrapped(benchmark::State& state) {
  TextStyle style;
  style.boxWidth = 220;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(kMission, style));
}
BENCHMARK(BM_FirstLayoutWrapped)->Unit(benchmark::kMicrosecond);

// What a label pays every frame while its text stays the same.
void BM_CachedLayout(benchmark::State& state) {
  LayoutCache cache;
  TextStyle style;
  cache.Get(kCoinLabel, style);
  for (auto _ : state) benchmark::DoNotOptimize(&cache.Get(kCoinLabel, style));
}
BENCHMARK(BM_CachedLayout)->Unit(benchmark::kMicrosecond);

// Drawing a laid-out label with warm glyph bitmaps.
void BM_DrawLayout(benchmark::State& state) {
  TextStyle style;
  style.fontSize = 32;
  LayoutResult layout = LayoutText(kCoinLabel, style);
  const int w = 512, h = 96;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
  for (auto _ : state) {
    DrawLayout(layout, pixels.data(), w, h, w * 4, 8, 8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
