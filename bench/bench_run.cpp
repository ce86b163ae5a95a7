// The run scene's logic: a three-minute run (10,800 frames) of "MainScene" with a full track of
// looping obstacles and coins in all three lanes, lane changes and jumps, no drawing. The target
// is well under 0.5 s a run on one core in a Release build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/Setup.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/RunTemplates.h"

namespace {

constexpr int kRunFrames = 3 * 60 * 60;

GameLogic* OpenRunWithFullTrack(const std::filesystem::path& dir, int objects) {
  bench::FreshEngine(dir, 7);
  GameLogic* gl = bench::OpenMainScene();
  if (!gl) return nullptr;
  gl->chasingDanger_Script->SetEnabled(false);
  gl->obsSpawnerScript->SetEnabled(false);
  bench::StartPlaying(*gl);
  // The footballer stays untouchable so the run lasts; every contact is still found and handled.
  gl->playerScript_A->vulnarable = false;
  gl->destructingDash = false;
  const char* kinds[] = {"Hurdle", "Coin", "Coin", "HighBar", "Coin", "Coin", "Cone", "Puddle"};
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* g =
        RunTemplates::Spawn(kinds[i % 8], i % 3, -20 + 50.0f * i / objects);
    if (auto* lo = g ? g->GetComponent<LayerOrder_Script>() : nullptr) {
      lo->isLoop = true;
      lo->startPoint = 30;
    }
  }
  return gl;
}

void BM_RunSceneThreeMinutes(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / ("velkara-bench-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int objects = static_cast<int>(state.range(0));
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameLogic* gl = OpenRunWithFullTrack(dir, objects);
    if (!gl) {
      state.SkipWithError("MainScene did not open");
      break;
    }
    state.ResumeTiming();
    for (int f = 0; f < kRunFrames; ++f) {
      // A lane change every 1.5 s and a jump every 2 s keep the player's side busy.
      if (f % 90 == 0) engine::Input::QueueKey((f / 90) % 2 ? engine::KeyCode::W : engine::KeyCode::S, true);
      if (f % 90 == 1) engine::Input::QueueKey((f / 90) % 2 ? engine::KeyCode::W : engine::KeyCode::S, false);
      if (f % 120 == 30) engine::Input::QueueKey(engine::KeyCode::Space, true);
      if (f % 120 == 31) engine::Input::QueueKey(engine::KeyCode::Space, false);
      engine::Engine::Step();
    }
    frames += kRunFrames;
    benchmark::DoNotOptimize(gl->score);
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["objects"] = objects;
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_RunSceneThreeMinutes)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();
