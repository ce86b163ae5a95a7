// What saving costs the frame. Over a planted-kick game (throws of the ball and ten cans, the
// scene restarted after each, as the game plays it) every frame is timed and the frames that
// saved are told apart: the longest frame, the median frame and the median and longest frame
// that saved. The file itself is written on the writer thread; after each timed frame the
// benchmark waits for it (untimed), so a frame that saved is the one before a write. Over a run of
// "MainScene" a record changes and SaveTheGame is called once a second, as the game's components
// do after a change: its wall time on the calling thread beside the run's median frame (target:
// under 0.2 ms a save), and the longest frame of the run while the writer writes beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/Setup.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "plantedkick/PlantedKick_Script.h"
#include "run/GameLogic.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::atomic<int> syncsOnFrame{0}, writesOfSave{0};
std::thread::id frameThread;

void CountSyncs() {
  frameThread = std::this_thread::get_id();
  engine::FileFaults::SetHook([](engine::FileOp op, const std::filesystem::path& p) {
    if ((op == engine::FileOp::Fsync || op == engine::FileOp::SyncFolder) &&
        std::this_thread::get_id() == frameThread)
      ++syncsOnFrame;
    if (op == engine::FileOp::Rename && p.filename() == "save.json") ++writesOfSave;
    return 0;
  });
}

std::filesystem::path FreshFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void StartOn(const std::filesystem::path& dir) {
  bench::FreshEngine(dir, 7);
  engine::Log::SetEcho(false);
  bench::FreshRecords([](GameData& d) {
    d.missionID = 1;
    d.newMissionSelected = true;
    d.tutorialPassed = true;
    d.plantedKickTicket = 1000;
  });
}

void Throw(PlantedKick_Script& pk, int round) {
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* g = engine::GameObject::Create("BenchCan" + std::to_string(i));
    g->tag = "Can";
    g->transform().SetPosition({20.0f + i, 1.0f + 0.3f * i, 0});
    auto* b = g->AddComponent<engine::PhysicsBody2D>();
    b->AddBox({0.35f, 0.6f});
    b->AddImpulse({0.5f * (i % 3 - 1), 2.0f + 0.1f * i});
    g->AddComponent<Can_Script>();
  }
  pk.startAndEndPoints[0]->transform().SetRotationZ(120.0f + 5.0f * (round % 6));
  pk.kickPower = 150.0f + 10.0f * (round % 5);
  pk.ShootTheBall();
}

void BM_PlantedKickGameLongestFrame(benchmark::State& state) {
  const auto dir = FreshFolder("velkara-bench-pksave-");
  StartOn(dir);
  CountSyncs();
  std::vector<double> frames, saveFrames;
  int onFrame = 0;
  for (auto _ : state) {
    engine::SceneManager::LoadSceneNow("PlantedKick_Scene");
    engine::Engine::RunFrames(2);
    PlantedKick_Script* pk = PlantedKick_Script::instance;
    if (!pk) {
      state.SkipWithError("the planted-kick scene did not open");
      break;
    }
    Throw(*pk, static_cast<int>(frames.size() / 400));
    for (int f = 0; f < 400; ++f) {
      syncsOnFrame = 0;
      const int writesBefore = writesOfSave;
      const auto a = Clock::now();
      engine::Engine::Step();
      const double ms = Ms(Clock::now() - a);
      engine::FileWriter::Wait();
      frames.push_back(ms);
      onFrame += syncsOnFrame;
      if (writesOfSave > writesBefore) saveFrames.push_back(ms);
    }
  }
  engine::FileFaults::SetHook({});
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
  state.counters["longest_frame_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
  state.counters["median_frame_ms"] = Median(frames);
  state.counters["frames_that_saved"] = static_cast<double>(saveFrames.size());
  state.counters["median_saving_frame_ms"] = Median(saveFrames);
  state.counters["longest_saving_frame_ms"] =
      saveFrames.empty() ? 0 : *std::max_element(saveFrames.begin(), saveFrames.end());
  state.counters["sync_calls_on_frame"] = onFrame;
}
BENCHMARK(BM_PlantedKickGameLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_RunWithSaves(benchmark::State& state) {
  const auto dir = FreshFolder("velkara-bench-runsave-");
  StartOn(dir);
  engine::SceneManager::LoadSceneNow("MainScene");
  engine::Engine::RunFrames(1);
  GameLogic* gl = GameLogic::instance;
  if (!gl) {
    state.SkipWithError("the run did not open");
    return;
  }
  gl->StartButton();
  for (int i = 0; i < 600 && gl->gameState != GameState::Playing; ++i) engine::Engine::Step();
  CountSyncs();
  std::vector<double> frames, saves;
  int coins = 0;
  for (auto _ : state) {
    for (int f = 0; f < 59; ++f) {
      const auto a = Clock::now();
      engine::Engine::Step();
      frames.push_back(Ms(Clock::now() - a));
    }
    SaveSystem::saveData->totalCoin = ++coins;
    const auto a = Clock::now();
    SaveSystem::SaveTheGame();
    saves.push_back(Ms(Clock::now() - a));
    const auto b = Clock::now();
    engine::Engine::Step();
    frames.push_back(Ms(Clock::now() - b));
  }
  engine::FileWriter::Wait();
  const int written = writesOfSave;
  engine::FileFaults::SetHook({});
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
  const double medianFrame = Median(frames), medianSave = Median(saves);
  state.counters["median_frame_ms"] = medianFrame;
  state.counters["longest_frame_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
  state.counters["median_save_ms"] = medianSave;
  state.counters["longest_save_ms"] = saves.empty() ? 0 : *std::max_element(saves.begin(), saves.end());
  state.counters["save_to_frame"] = medianFrame > 0 ? medianSave / medianFrame : 0;
  state.counters["saves_written"] = written;
  state.counters["sync_calls_on_frame"] = syncsOnFrame.load();
}
BENCHMARK(BM_RunWithSaves)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
