// The planted-kick scene's logic with the ball and ten cans in flight: one frame (the Box2D step
// on its fixed step, contacts, the controller, the objective and the cans), no drawing. The
// target is under 0.5 ms a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/Setup.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "plantedkick/PlantedKick_Script.h"

namespace {

void OpenWithFlyingCans(const std::filesystem::path& dir) {
  bench::FreshEngine(dir, 7);
  engine::Log::SetEcho(false);
  bench::FreshRecords([](GameData& d) {
    d.missionID = 1;
    d.newMissionSelected = true;
  });
  engine::SceneManager::LoadSceneNow("PlantedKick_Scene");
  engine::Engine::RunFrames(2);
}

// Ten cans thrown up from x 20..29 and the ball kicked; they fly for about two seconds.
void Throw(PlantedKick_Script& pk) {
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* g = engine::GameObject::Create("BenchCan" + std::to_string(i));
    g->tag = "Can";
    g->transform().SetPosition({20.0f + i, 1.0f + 0.3f * i, 0});
    auto* b = g->AddComponent<engine::PhysicsBody2D>();
    b->AddBox({0.35f, 0.6f});
    b->AddImpulse({0.5f * (i % 3 - 1), 2.0f + 0.1f * i});
    g->AddComponent<Can_Script>();
  }
  pk.startAndEndPoints[0]->transform().SetRotationZ(135);
  pk.kickPower = 180;
  pk.ShootTheBall();
}

void BM_PlantedKickFrameInFlight(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velkara-bench-pk-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  OpenWithFlyingCans(dir);
  PlantedKick_Script* pk = PlantedKick_Script::instance;
  if (!pk) {
    state.SkipWithError("scene did not open");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame % 90 == 0) {
      state.PauseTiming();
      engine::SceneManager::LoadSceneNow("PlantedKick_Scene");
      engine::Engine::RunFrames(2);
      pk = PlantedKick_Script::instance;
      Throw(*pk);
      state.ResumeTiming();
    }
    engine::Engine::Step();
    ++frame;
  }
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlantedKickFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
