// One drawn frame of the run as a player sees it: "MainScene" a few seconds into play, with the
// spawner's track, the footballer, the crowd and the display, drawn by the software surface at
// 1280 x 592. Target: under 2 ms median. The frame is checked to have really drawn (the world's
// sprites, the display's texts and a picture of many colours), so a blank frame cannot pass as
// fast.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/Setup.h"
#include "core/SaveSystem.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "run/GameLogic.h"
#include "run/PlayerBody_Script.h"

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Distinct colours on a 4-pixel grid of the frame.
size_t Colours(const engine::Raster& r) {
  std::unordered_set<uint32_t> seen;
  const auto* px = reinterpret_cast<const uint32_t*>(r.data());
  for (int y = 0; y < r.height(); y += 4)
    for (int x = 0; x < r.width(); x += 4) seen.insert(px[static_cast<size_t>(y) * r.width() + x]);
  return seen.size();
}

void BM_DrawnRunFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const auto dir =
      std::filesystem::temp_directory_path() / ("velkara-bench-run-frame-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  bench::FreshEngine(dir, 1);
  engine::SoftwareSurface surface(1280, 592);
  GameLogic* gl = bench::OpenMainScene();
  if (!gl) {
    state.SkipWithError("MainScene did not open");
    return;
  }
  bench::StartPlaying(*gl);
  // A few seconds of play so the spawner's track is in view; the footballer cannot fall.
  gl->playerScript_A->vulnarable = false;
  engine::Engine::RunFrames(240);

  surface.RenderFrame();  // shapes the display's texts once
  std::vector<engine::SpriteRenderer*> sprites;
  engine::SceneDrawer::CollectSpritesInDrawOrder(sprites);
  const size_t texts = surface.drawer().drawnTexts().size();
  const size_t colours = Colours(surface.frame());
  if (sprites.size() < 30 || texts < 3 || colours < 64) {
    state.SkipWithError("the run's frame did not draw");
    return;
  }
  const bool playing = state.range(0) != 0;
  std::vector<double> times;
  for (auto _ : state) {
    // Playing: the world moves on a step between frames (untimed), as in a run.
    if (playing) engine::Engine::Step();
    const auto t0 = std::chrono::steady_clock::now();
    surface.RenderFrame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    times.push_back(s);
  }
  if (!playing && surface.drawer().drawnTexts().size() != texts)
    state.SkipWithError("the display changed while timed");
  state.counters["median_ms"] = Median(times) * 1e3;
  state.counters["sprites"] = static_cast<double>(sprites.size());
  state.counters["texts"] = static_cast<double>(texts);
  state.counters["colours"] = static_cast<double>(colours);
  state.counters["kept_images"] = static_cast<double>(surface.drawer().art().images());
  state.counters["kept_mb"] = surface.drawer().art().bytes() / 1048576.0;
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
}
// 0: the same moment drawn again and again; 1: one step of play between frames.
BENCHMARK(BM_DrawnRunFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
