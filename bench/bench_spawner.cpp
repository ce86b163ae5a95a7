// The run scene with its full track spawner: a three-minute run (10,800 frames) of "MainScene"
// where the spawner places obstacles, coin rewards, coin batches, boosters and key items as in
// play, the chase meter runs (held below full), the footballer changes lanes, jumps and dashes,
// and nothing is drawn. The target is the run scene's: well under 0.5 s a run on one core in a
// Release build.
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
#include "run/ObstacleSpawner_Script.h"
#include "run/PlayerBody_Script.h"

namespace {

constexpr int kRunFrames = 3 * 60 * 60;

GameLogic* OpenRun(const std::filesystem::path& dir) {
  bench::FreshEngine(dir, 7);
  GameLogic* gl = bench::OpenMainScene();
  if (!gl) return nullptr;
  bench::StartPlaying(*gl);
  // The footballer stays untouchable so the run lasts its three minutes; every contact is still
  // found and handled, and coins, boosters and key items are picked up.
  gl->playerScript_A->vulnarable = false;
  gl->destructingDash = false;
  // A pitfall swallows even an untouchable footballer: here it only stands in the way.
  for (auto& prefab : gl->obsSpawnerScript->obstacles) {
    engine::Prefab inner = prefab;
    prefab = [inner] {
      engine::GameObject* g = inner();
      if (g && g->tag == "pitfall") g->tag = "obstacle";
      return g;
    };
  }
  return gl;
}

void Tap(engine::KeyCode k, int f, int at) {
  if (f == at) engine::Input::QueueKey(k, true);
  if (f == at + 1) engine::Input::QueueKey(k, false);
}

void BM_RunSceneWithSpawner(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velkara-bench-spawner-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  long frames = 0;
  size_t peakObjects = 0;
  int coins = 0, score = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameLogic* gl = OpenRun(dir);
    if (!gl) {
      state.SkipWithError("MainScene did not open");
      break;
    }
    state.ResumeTiming();
    const char* problem = nullptr;
    for (int f = 0; f < kRunFrames; ++f) {
      // The controller must still be this run's: a run that ended or a scene that changed is
      // another workload, and the pointer would no longer be good.
      if (GameLogic::instance != gl) {
        problem = "the run scene closed before its three minutes";
        break;
      }
      if (gl->gameOver || gl->gameState != GameState::Playing) {
        problem = "the run ended before its three minutes";
        break;
      }
      // The game turns the footballer vulnerable again after shields and revivals; kept
      // untouchable for the whole run.
      if (auto* body = gl->playerScript_A.get()) body->vulnarable = false;
      gl->destructingDash = false;
      Tap((f / 90) % 2 ? engine::KeyCode::W : engine::KeyCode::S, f % 90, 0);
      Tap(engine::KeyCode::Space, f % 120, 30);
      if (gl->canDash) Tap(engine::KeyCode::D, f % 30, 10);
      // Keep the chase from ending the run.
      if (auto* c = gl->chasingDanger_Script.get(); c && c->chaseMeterAmount > 90)
        c->chaseMeterAmount = 40;
      engine::Engine::Step();
      if (f % 600 == 0) peakObjects = std::max(peakObjects, engine::World::Get().ObjectCount());
    }
    if (!problem && (GameLogic::instance != gl || gl->gameOver))
      problem = "the run ended on its last frame";
    if (problem) {
      state.SkipWithError(problem);
      break;
    }
    frames += kRunFrames;
    coins = gl->coinsCollected;
    score = gl->score;
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["peak_objects"] = static_cast<double>(peakObjects);
  state.counters["coins"] = coins;
  state.counters["score"] = score;
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_RunSceneWithSpawner)->Unit(benchmark::kMillisecond)->UseRealTime();
