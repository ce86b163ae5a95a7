// A first launch from an empty data folder to the main menu, as the program starts: the start
// scene, its loading bar and the menu's own first frames. Counts the calls that wait for the disk
// (fsync of a file or of its folder) the game's file layer makes, in all and on the frame's own
// thread, and the longest frame; the target is at most 10 sync calls a first launch. Beside it,
// the same number of bare frames of an empty scene: `ratio` is start-up ÷ those frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "services/backend/EmbeddedBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMenuFrames = 60;  // the menu's first second, where it runs its start-up checks

std::atomic<int> syncCalls{0}, syncCallsOnFrame{0};
std::thread::id frameThread;

void CountSyncCalls() {
  engine::FileFaults::SetHook([](engine::FileOp op, const std::filesystem::path&) {
    if (op == engine::FileOp::Fsync || op == engine::FileOp::SyncFolder) {
      ++syncCalls;
      if (std::this_thread::get_id() == frameThread) ++syncCallsOnFrame;
    }
    return 0;
  });
}

struct Launch {
  int frames = 0;
  double seconds = 0;
  double longestFrameMs = 0;
  bool reachedMenu = false;
};

Launch FirstLaunch(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Engine::Reset();
  engine::EngineOptions o;
  o.dataDir = dir;
  o.seed = 7;
  engine::Engine::Init(o);
  engine::Log::SetEcho(false);
  backend::EmbeddedBackend gameBackend(std::nullopt);
  backend::EmbeddedBackend::Install(&gameBackend);
  RegisterGameScenes();
  Launch out;
  const auto start = Clock::now();
  engine::SceneManager::LoadSceneNow(FirstSceneName());
  int menuFrames = 0;
  for (int i = 0; i < 2000 && menuFrames < kMenuFrames; ++i) {
    const auto a = Clock::now();
    engine::Engine::Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
    out.longestFrameMs = std::max(out.longestFrameMs, ms);
    ++out.frames;
    if (engine::SceneManager::activeSceneName() == "MainMenu_Scene") {
      out.reachedMenu = true;
      ++menuFrames;
    }
  }
  engine::Engine::Shutdown();
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  backend::EmbeddedBackend::Install(nullptr);
  return out;
}

double BareFrames(int frames) {
  engine::Engine::Reset();
  engine::SceneManager::Register("BenchEmpty", [] {});
  engine::SceneManager::LoadSceneNow("BenchEmpty");
  const auto start = Clock::now();
  engine::Engine::RunFrames(frames);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FirstLaunchToMenu(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velkara-bench-startup-" + std::to_string(getpid()));
  frameThread = std::this_thread::get_id();
  CountSyncCalls();
  int calls = 0, callsOnFrame = 0;
  Launch last;
  double bare = 0;
  for (auto _ : state) {
    syncCalls = 0;
    syncCallsOnFrame = 0;
    last = FirstLaunch(dir);
    if (!last.reachedMenu) {
      state.SkipWithError("the main menu did not open");
      break;
    }
    calls = std::max(calls, syncCalls.load());
    callsOnFrame = std::max(callsOnFrame, syncCallsOnFrame.load());
    state.PauseTiming();
    bare = BareFrames(last.frames);
    state.ResumeTiming();
  }
  engine::FileFaults::SetHook({});
  std::filesystem::remove_all(dir);
  state.counters["sync_calls"] = calls;
  state.counters["sync_calls_on_frame"] = callsOnFrame;
  state.counters["frames"] = last.frames;
  state.counters["longest_frame_ms"] = last.longestFrameMs;
  state.counters["ratio_to_bare_frames"] = bare > 0 ? last.seconds / bare : 0;
  if (calls > 10) state.counters["over_target"] = 1;
}
BENCHMARK(BM_FirstLaunchToMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
